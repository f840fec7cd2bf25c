/*
 * Wires the visitor table's commands: sorting by a heading or back to file order, context menus
 * for copying, exporting and hiding robots, and a filter bar opened by Find or by typing. The
 * model holds its rows in file order and a shown order of file positions. The chosen host is
 * tracked by file position in m_chosenRow, so that it can be selected again after filtering or
 * hiding robots resets the model. The filter bar's visibility follows both the filter text and
 * robot hiding, and its count is refreshed after every model reset.
 */
#include "app/list/VisitorListCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTableView>

#include <algorithm>

#include "analyze/TabSeparatedText.h"
#include "analyze/VisitorCsv.h"
#include "app/common/NumberText.h"
#include "app/common/ProposedFileName.h"
#include "app/common/TableCopyCommand.h"
#include "app/common/WindowMessages.h"
#include "app/list/ListFilterBar.h"
#include "app/list/VisitorListModel.h"
#include "dialogkit/FileChooser.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"

namespace {

// A key that types a character into a filter rather than moves, selects or commands. A space
// keeps the list's own meaning, and hosts hold none.
bool TypesFilterText(const QKeyEvent& key) {
    // Keys held with Ctrl, Alt or Meta keep their command meaning; Shift alone still types.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    // Keys that give no text, such as arrows or function keys, return false; only the first
    // character is checked.
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

} // namespace

CVisitorListCommands::CVisitorListCommands(QTableView* pList, CVisitorListModel* pModel,
                                           QWidget* pOwner, std::function<QString()> listedLog)
    : QObject(pOwner), m_list(pList), m_model(pModel), m_owner(pOwner),
      m_listedLog(std::move(listedLog)), m_filterBar(new CListFilterBar(pList)) {
    QHeaderView* header = m_list->horizontalHeader();
    // File order until the user sorts: no column is marked, and enabling sorting then asks the
    // model for file order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    m_list->setSortingEnabled(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // A new menu each time, so its entries' enabled states match the list at that moment; the
    // unique_ptr deletes it once exec returns.
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        CreateHeadingMenu()->exec(header->mapToGlobal(at));
    });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A scroll area reports the requested position in its viewport's coordinates, so the
        // viewport maps it to the screen.
        CreateListMenu()->exec(m_list->viewport()->mapToGlobal(at));
    });
    AddCopyKey(*m_list, [this] { CopySelectedRow(); });

    // The shortcut belongs to the owner window, so Find works wherever the focus is within it.
    auto* find = new QShortcut(QKeySequence::Find, pOwner);
    connect(find, &QShortcut::activated, this, [this] {
        OpenFilter(m_filterBar->Text());
        // What was there is most often replaced.
        m_filterBar->SelectText();
    });
    connect(m_filterBar, &CListFilterBar::TextChanged, this, &CVisitorListCommands::ApplyFilter);
    // After Escape in the field, the focus returns to the list, where typing opens the filter
    // again.
    connect(m_filterBar, &CListFilterBar::Dismissed, this, [this] {
        CloseFilter();
        m_list->setFocus();
    });
    connect(m_filterBar, &CListFilterBar::Accepted, this, [this] { m_list->setFocus(); });
    // A filter empties the selection with every letter typed (the model is reset); the host the
    // user chose is kept here to be selected again whenever it is shown.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_chosenRow = SelectedFilePosition(); });
    // New rows come in file order and unfiltered, as the list then says.
    connect(m_model, &CVisitorListModel::RowsReplaced, this, [this] {
        // The previous file position points into the old rows.
        m_chosenRow.reset();
        CloseFilter();
        // Cleared so that the heading marks no column, matching the file order of the new rows.
        m_list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    });
    // Filtering and robot hiding both reset the model, so the count is refreshed after each one.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CVisitorListCommands::UpdateCount);
    // Watches the list's keys, so that typing opens the filter and Escape closes it.
    m_list->installEventFilter(this);
}

std::unique_ptr<QMenu> CVisitorListCommands::CreateListMenu() {
    auto menu = std::make_unique<QMenu>(m_list);
    // Entries supplied through SetWindowEntries come first, set apart by a separator.
    if (m_addWindowEntries) {
        m_addWindowEntries(*menu);
        menu->addSeparator();
    }
    QAction* copy = AddCopyEntry(*menu, [this] { CopySelectedRow(); });
    copy->setEnabled(m_list->selectionModel()->hasSelection());
    QAction* copyAll =
        menu->addAction(QStringLiteral("Copy &All"), this, &CVisitorListCommands::CopyAllRows);
    // Copy All is disabled when the filter shows no row; Export is disabled only when there are no
    // rows at all.
    copyAll->setEnabled(!m_model->ShownOrder().empty());
    QAction* exportCsv = menu->addAction(QStringLiteral("&Export as CSV..."), this,
                                         &CVisitorListCommands::ExportCsv);
    exportCsv->setEnabled(!m_model->Rows().empty());
    menu->addSeparator();
    QAction* hideRobots =
        menu->addAction(QStringLiteral("Hide &Robots"), this, &CVisitorListCommands::HideRobots);
    hideRobots->setCheckable(true);
    hideRobots->setChecked(m_model->HidesRobots());
    // Hiding needs rows, and a model that knows which hosts are robots.
    hideRobots->setEnabled(!m_model->Rows().empty() && m_model->KnowsRobots());
    return menu;
}

void CVisitorListCommands::SetWindowEntries(std::function<void(QMenu&)> addEntries) {
    m_addWindowEntries = std::move(addEntries);
}

std::unique_ptr<QMenu> CVisitorListCommands::CreateHeadingMenu() {
    auto menu = std::make_unique<QMenu>(m_list);
    QAction* fileOrder = menu->addAction(QStringLiteral("Sort by &file order"), this,
                                         &CVisitorListCommands::SortByFileOrder);
    // A sort indicator of -1 already means file order, so the entry is enabled only while a column
    // is sorted.
    fileOrder->setEnabled(m_list->horizontalHeader()->sortIndicatorSection() >= 0);
    return menu;
}

void CVisitorListCommands::SortByFileOrder() {
    // Column -1 clears the indicator, which has the model return to file order.
    m_list->sortByColumn(-1, Qt::AscendingOrder);
}

void CVisitorListCommands::HideRobots(bool bHide) {
    m_model->SetHideRobots(bHide);
    // Hiding robots opens the bar so its count shows how many are hidden; showing them again
    // closes the bar only when no filter text remains, so a typed filter stays.
    if (m_model->HidesRobots() && m_filterBar->isHidden())
        OpenFilter(QString());
    else if (!m_model->HidesRobots() && m_filterBar->Text().isEmpty())
        m_filterBar->Close();
    // SetHideRobots resets the model, which empties the selection.
    ShowChosenRow();
}

void CVisitorListCommands::OpenFilter(const QString& text) {
    m_filterBar->Open(text);
    // The count is set before scrolling, so the bar shows it as soon as it appears.
    UpdateCount();
    // The bar takes the bottom rows' place: the current one may have been there.
    m_list->scrollTo(m_list->currentIndex());
}

void CVisitorListCommands::CloseFilter() {
    // The count stays in sight while robots are hidden: only the text goes.
    if (m_model->HidesRobots())
        m_filterBar->ClearText();
    else
        m_filterBar->Close();
    // Clearing the text resets the model, so the chosen host is selected again.
    ShowChosenRow();
}

void CVisitorListCommands::ApplyFilter(const QString& text) {
    m_model->SetFilter(text);
    ShowChosenRow();
}

std::optional<std::size_t> CVisitorListCommands::SelectedFilePosition() const {
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    // Maps the first selected row to a file position: with shown order {4, 0, 2}, row 1 gives file
    // position 0.
    return m_model->ShownOrder()[static_cast<std::size_t>(selected.front().row())];
}

void CVisitorListCommands::ShowChosenRow() {
    if (!m_chosenRow)
        return;
    const std::span<const std::size_t> shown = m_model->ShownOrder();
    // When the filter hides the chosen host, the function returns without touching the selection
    // or m_chosenRow.
    const auto found = std::find(shown.begin(), shown.end(), *m_chosenRow);
    if (found == shown.end())
        return;
    // The row is the host's place in the shown order: file position 2 in {4, 0, 2} gives row 2.
    const QModelIndex index = m_model->index(static_cast<int>(found - shown.begin()), 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    // A reset model lays its rows out later; the scroll range must fit the rows shown now.
    m_list->doItemsLayout();
    m_list->scrollTo(index);
}

void CVisitorListCommands::UpdateCount() {
    const std::size_t shown = m_model->ShownOrder().size();
    if (!m_model->HidesRobots()) {
        // Without robot hiding, the count reads as the shown number "of" the whole host count, for
        // example 12 of 40 hosts.
        m_filterBar->SetCount(GroupedNumber(shown) + QStringLiteral(" of ") +
                              HostCountText(m_model->Rows().size()));
        return;
    }
    // Without a text every host is either shown or a hidden robot.
    const QString hosts =
        m_filterBar->Text().isEmpty()
            ? HostCountText(shown)
            : GroupedNumber(shown) + QStringLiteral(" of ") + HostCountText(m_model->Rows().size());
    // The number of hidden robots is always appended while robots are hidden.
    m_filterBar->SetCount(hosts + QStringLiteral(", ") + HiddenRobotsText(m_model->HiddenRobots()));
}

void CVisitorListCommands::CopySelectedRow() {
    const std::optional<std::size_t> row = SelectedFilePosition();
    if (!row)
        return;
    QApplication::clipboard()->setText(
        ToQString(VisitorTabText(m_model->Rows(), std::span(&*row, 1), false)));
}

void CVisitorListCommands::CopyAllRows() {
    // Copies every shown row in the shown order, filtered and sorted as the list displays them.
    QApplication::clipboard()->setText(
        ToQString(VisitorTabText(m_model->Rows(), m_model->ShownOrder(), true)));
}

void CVisitorListCommands::ExportCsv() {
    // Beside the visitor log the list shows; with none read yet, wherever the chooser was last.
    const QString log = m_listedLog();
    const FileDialogRequest request{
        FileDialogMode::Save, QStringLiteral("CSV Files (*.csv)"), QStringLiteral("csv"),
        log.isEmpty() ? QString() : QFileInfo(log).absolutePath(),
        log.isEmpty() ? QString() : ProposedFileName(log, {}, QStringLiteral("csv"))};
    const std::optional<QString> chosen = ChooseFile(m_owner, request);
    if (!chosen)
        return;
    const std::string path = chosen->toStdString();
    // The save runs on this thread and blocks until it is done, so a wait cursor shows meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<std::string> failure =
        SaveVisitorCsv(path, m_model->Rows(), m_model->ShownOrder());
    QApplication::restoreOverrideCursor();
    // A failure is shown as a sentence naming the path; a successful save shows nothing.
    if (failure)
        ShowMessageBox(m_owner, WindowSentence(*failure, {path}));
}

bool CVisitorListCommands::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_list && pEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        // Escape closes the filter only while the bar shows; otherwise it passes on to the list
        // and the dialog.
        if (key->key() == Qt::Key_Escape && m_filterBar->isVisible()) {
            CloseFilter();
            return true;
        }
        if (TypesFilterText(*key)) {
            // The typed character is appended to any existing filter text, and the event is
            // consumed, so the list never receives the key.
            OpenFilter(m_filterBar->Text() + key->text());
            return true;
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}
