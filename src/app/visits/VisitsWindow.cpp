#include "app/visits/VisitsWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>
#include <optional>
#include <utility>

#include "app/common/ClassSources.h"
#include "app/common/NumberText.h"
#include "app/common/TableCopyCommand.h"
#include "app/common/WindowCloseKeys.h"
#include "app/common/WindowMessages.h"
#include "app/visits/VisitsModel.h"
#include "dialogkit/TextConversion.h"

CVisitsWindow::CVisitsWindow(const std::string& visitorLog, const std::string& host,
                             QWidget* pParent)
    : QWidget(pParent, Qt::Window), m_strVisitorLog(visitorLog), m_strHost(host),
      m_pModel(new CVisitsModel(this)), m_pTable(new QTableView(this)),
      m_pStatus(new QLabel(tr("Reading..."), this)) {
    setWindowTitle(tr("Visits of %1").arg(ToQString(host)));
    // The status names the host, which the log wrote: "<b>" in it is not markup.
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pTable->setModel(m_pModel);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setWordWrap(false);
    // Compact rows and left-aligned headings, like the visitor list's.
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_pTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // File order until a heading is clicked.
    m_pTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_pTable->setSortingEnabled(true);
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pTable, &QWidget::customContextMenuRequested, this, &CVisitsWindow::ShowContextMenu);
    AddCopyKey(*m_pTable, [this] { OnCopy(); });
    AddWindowCloseKeys(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTable);
    layout->addWidget(m_pStatus);
    resize(900, 360);

    const std::string path = m_strVisitorLog;
    const std::string wanted = m_strHost;
    const std::optional<std::filesystem::path> countryDatabase = WindowCountryDatabaseFile();
    const bool started = m_reader.Start(
        [this, path, wanted, countryDatabase] {
            try {
                CXmlCursor cursor;
                m_result = ReadHostVisits(cursor, path, wanted);
                if (m_result.outcome == HostVisits::Outcome::Loaded) {
                    ClassSources sources(countryDatabase);
                    m_classes =
                        ClassifyVisits(m_result.rows, wanted, sources.agents, sources.countries);
                    m_classWarnings = sources.Warnings();
                }
            } catch (const std::exception& error) {
                // Out of memory, or no document could be made.
                m_result = {};
                m_result.error = error.what();
            }
        },
        [this] { ShowVisits(); });
    if (!started)
        m_pStatus->setText(tr("The visits could not be read: no thread could be started."));
}

CVisitsWindow::~CVisitsWindow() {
    // The reading calls nothing here, so it is waited for without delivering any event: the
    // main window may be half gone already when it deletes this one.
    m_reader.Join();
}

QString CVisitsWindow::StatusText() const {
    return m_pStatus->text();
}

void CVisitsWindow::closeEvent(QCloseEvent* pEvent) {
    pEvent->accept();
    m_bClosed = true;
    // A reading cannot be cut short; the window waits for it out of sight.
    if (!m_reader.IsRunning())
        deleteLater();
}

void CVisitsWindow::ShowVisits() {
    HostVisits result = std::exchange(m_result, {});
    VisitClassTable classes = std::exchange(m_classes, {});
    const std::vector<std::string> warnings = std::exchange(m_classWarnings, {});
    if (m_bClosed) {
        deleteLater();
        return;
    }
    if (result.outcome != HostVisits::Outcome::Loaded) {
        m_pStatus->setText(WindowSentence(
            HostVisitsFailureSentence(result, m_strVisitorLog, m_strHost), {m_strVisitorLog}));
        return;
    }
    const auto count = static_cast<int>(result.rows.size());
    m_pModel->SetRows(std::move(result.rows), std::move(classes));
    // The agent, often the longest text, goes last, so that the short class columns show
    // beside the request without scrolling; its text is what they are told from.
    QHeaderView* header = m_pTable->horizontalHeader();
    header->moveSection(header->visualIndex(static_cast<int>(kVisitAgentColumn)),
                        header->count() - 1);
    m_pTable->resizeColumnsToContents();
    QString status = count == 1 ? tr("1 visit") : tr("%1 visits").arg(GroupedNumber(count));
    // The visits show without the classes that could not be told.
    for (const std::string& warning : warnings)
        status += QStringLiteral("\nWarning: ") + ToQString(warning);
    m_pStatus->setText(status);
}

void CVisitsWindow::OnCopy() {
    const QModelIndexList selected = m_pTable->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const std::size_t row =
        m_pModel->ShownOrder()[static_cast<std::size_t>(selected.front().row())];
    QApplication::clipboard()->setText(ToQString(m_pModel->TabText(std::span(&row, 1), false)));
}

void CVisitsWindow::OnCopyAll() {
    QApplication::clipboard()->setText(ToQString(m_pModel->TabText(m_pModel->ShownOrder(), true)));
}

void CVisitsWindow::ShowContextMenu(const QPoint& position) {
    QMenu menu(this);
    QAction* copy = AddCopyEntry(menu, [this] { OnCopy(); });
    copy->setEnabled(m_pTable->selectionModel()->hasSelection());
    menu.addAction(tr("Copy &All"), this, &CVisitsWindow::OnCopyAll)
        ->setEnabled(m_pModel->rowCount() > 0);
    menu.exec(m_pTable->viewport()->mapToGlobal(position));
}
