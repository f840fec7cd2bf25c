// Drilling into one visitor: its visits in a window of their own.

#include <QTableView>

#include "app/dialog/ConverterDlg.h"
#include "app/visits/VisitsWindow.h"

void CConverterDlg::OnShowVisits() {
    const QModelIndexList selected = m_listVisitors->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The host as the row shows it, whatever order the list is in.
    const QString host = selected.front().siblingAtColumn(0).data().toString();
    // Owned by this window, and deleted once closed.
    auto* window = new CVisitsWindow(m_strListedLog, host.toStdString(), this);
    window->show();
}
