// "Overview...": charts about the visitor log the list shows, in a window of their own.

#include "app/dialog/ConverterDlg.h"
#include "app/overview/OverviewWindow.h"

void CConverterDlg::OnOverview() {
    if (m_strListedLog.empty())
        return;
    // The dialog owns the window until it closes itself; each opening reads the file as it is now.
    auto* pOverview = new COverviewWindow(m_strListedLog, this);
    pOverview->show();
}
