#include "app/overview/OverviewWindow.h"

#include <QAction>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "app/common/ClassSources.h"
#include "app/common/NumberText.h"
#include "app/common/ProposedFileName.h"
#include "app/common/ReportSaver.h"
#include "app/common/WindowCloseKeys.h"
#include "app/common/WindowMessages.h"
#include "app/overview/ChartImage.h"
#include "app/overview/OverviewCharts.h"
#include "app/overview/PngFile.h"
#include "app/overview/TipChartView.h"
#include "dialogkit/FileChooser.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"

namespace {

constexpr QSize kPreferredSize(1000, 720);
constexpr QSize kSmallestChart(360, 240);
// Of the screen's free room, the most the window takes at first.
constexpr double kLargestScreenShare = 0.9;

QString Bold(std::uint64_t count) {
    return QStringLiteral("<b>%1</b>").arg(GroupedNumber(count));
}

// The hosts are the rows of the list, the visits what Total Visitors counts: both are named, as
// a site's owner easily takes one for the other.
QString CountsText(const VisitorLogOverview& overview) {
    QString text =
        QStringLiteral("%1 %2 (the rows of the visitor list) made %3 %4 (Total Visitors).")
            .arg(Bold(overview.hosts),
                 overview.hosts == 1 ? QStringLiteral("host") : QStringLiteral("hosts"),
                 Bold(overview.visits),
                 overview.visits == 1 ? QStringLiteral("visit") : QStringLiteral("visits"));
    if (overview.unreadableDates == 1)
        text += QStringLiteral("<br>%1 visit has a date that cannot be read: it is not in the "
                               "charts by hour and by day.")
                    .arg(Bold(1));
    else if (overview.unreadableDates > 1)
        text += QStringLiteral("<br>%1 visits have dates that cannot be read: they are not in the "
                               "charts by hour and by day.")
                    .arg(Bold(overview.unreadableDates));
    return text;
}

} // namespace

COverviewWindow::COverviewWindow(const std::string& path, QWidget* pParent)
    : QWidget(pParent, Qt::Window), m_path(path),
      m_pStatus(new QLabel(QStringLiteral("Reading..."))), m_pCharts(new QGridLayout) {
    setWindowTitle(QStringLiteral("Overview of %1").arg(QFileInfo(ToQString(path)).fileName()));
    AddWindowCloseKeys(*this);
    m_pStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pStatus->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pStatus, 1);
    // The whole overview as one page to share, with the visitors beside the charts.
    auto* saveReport = new QPushButton(QStringLiteral("Save Report..."));
    saveReport->setObjectName(QStringLiteral("SaveReport"));
    auto* reportSaver = new CReportSaver(this);
    connect(saveReport, &QPushButton::clicked, this,
            [this, reportSaver] { reportSaver->SaveReportOf(m_path); });
    top->addWidget(saveReport, 0, Qt::AlignTop);
    layout->addLayout(top);
    // Nine charts do not fit a screen at a size where their labels show: they scroll.
    auto* chartsArea = new QScrollArea;
    chartsArea->setWidgetResizable(true);
    chartsArea->setFrameShape(QFrame::NoFrame);
    auto* charts = new QWidget;
    charts->setLayout(m_pCharts);
    chartsArea->setWidget(charts);
    layout->addWidget(chartsArea, 1);
    // Both columns alike, whichever chart's labels ask for more room.
    m_pCharts->setColumnStretch(0, 1);
    m_pCharts->setColumnStretch(1, 1);
    QSize size = kPreferredSize;
    if (const QScreen* pScreen = screen())
        size = size.boundedTo(pScreen->availableSize() * kLargestScreenShare);
    resize(size);

    const std::optional<std::filesystem::path> countryDatabase = WindowCountryDatabaseFile();
    const bool started = m_reading.Start(
        [this, countryDatabase] {
            try {
                // Made here: the data set loads in a moment that the window need not wait.
                ClassSources sources(countryDatabase);
                CVisitClassTally classes(sources.agents, sources.countries);
                m_result = ReadVisitorLogOverview(m_cursor, m_path, &classes);
                m_classWarnings = sources.Warnings();
            } catch (const std::exception& error) {
                // No document could be made, or no memory for its parts.
                m_result = {};
                m_result.error = error.what();
            }
        },
        [this] { OnReadingEnded(); });
    if (!started)
        m_pStatus->setText(
            CannotLoadVisitorLogSentence(m_path, "no thread could be started to read it"));
}

COverviewWindow::~COverviewWindow() {
    // The reading never waits for this thread, so a plain wait cannot stall; and the window may
    // be going with its parent, whose half-destroyed self no event loop may reach.
    m_reading.Join();
}

void COverviewWindow::closeEvent(QCloseEvent* pEvent) {
    pEvent->accept();
    m_bClosed = true;
    if (!IsReading())
        deleteLater();
}

void COverviewWindow::OnReadingEnded() {
    // The overview is all that is kept; the document would otherwise stay as large as the file.
    m_cursor.InitDocument();
    const VisitorLogOverviewResult result = std::exchange(m_result, {});
    const std::vector<std::string> warnings = std::exchange(m_classWarnings, {});
    if (m_bClosed) {
        deleteLater();
        return;
    }
    if (!result.error.empty()) {
        m_pStatus->setTextFormat(Qt::PlainText);
        m_pStatus->setText(CannotLoadVisitorLogSentence(m_path, result.error));
        return;
    }
    ShowOverview(result.overview);
    // Once per window, under the counts; the charts that do not need the file still show.
    for (const std::string& warning : warnings)
        m_pStatus->setText(m_pStatus->text() + QStringLiteral("<br>Warning: ") +
                           ToQString(warning).toHtmlEscaped());
}

void COverviewWindow::ShowOverview(const VisitorLogOverview& overview) {
    m_pStatus->setTextFormat(Qt::RichText);
    m_pStatus->setText(CountsText(overview));
    AddChart(CreateVisitsPerHourChart(overview), 0, 0);
    AddChart(CreateVisitsPerDayChart(overview), 0, 1);
    AddChart(CreateTopHostsChart(overview.topByBytes,
                                 {QStringLiteral("Top %1 hosts by bytes").arg(kTopHostsShown),
                                  QStringLiteral("top-hosts-by-bytes"), QStringLiteral("Bytes"),
                                  QStringLiteral("byte"), QStringLiteral("bytes")}),
             1, 0);
    AddChart(CreateTopHostsChart(overview.topByPages,
                                 {QStringLiteral("Top %1 hosts by page views").arg(kTopHostsShown),
                                  QStringLiteral("top-hosts-by-page-views"),
                                  QStringLiteral("Page views"), QStringLiteral("page view"),
                                  QStringLiteral("page views")}),
             1, 1);
    if (overview.classes)
        AddClassCharts(*overview.classes);
}

void COverviewWindow::AddClassCharts(const VisitClassOverview& classes) {
    const auto texts = [](const QString& what, const QString& fileNamePart, const QString& by) {
        return HostChartTexts{QStringLiteral("Top %1 %2 by %3").arg(kTopNamesShown).arg(what, by),
                              fileNamePart, by.left(1).toUpper() + by.mid(1),
                              QStringLiteral("visit"), QStringLiteral("visits")};
    };
    const QString people = QStringLiteral("people's visits");
    const std::vector<OverviewSeries> series = ClassSeriesOf(classes, CountryForm::CodeAndName);
    const auto points = [&series](std::string_view key) -> const std::vector<SeriesPoint>& {
        return std::find_if(series.begin(), series.end(),
                            [key](const OverviewSeries& one) { return one.key == key; })
            ->points;
    };
    AddChart(CreateVisitKindsChart(points("peopleAndRobots")), 2, 0);
    AddChart(
        CreateTopNamesChart(points("topBrowsers"), texts(QStringLiteral("browsers"),
                                                         QStringLiteral("top-browsers"), people)),
        2, 1);
    AddChart(
        CreateTopNamesChart(points("topSystems"), texts(QStringLiteral("systems"),
                                                        QStringLiteral("top-systems"), people)),
        3, 0);
    AddChart(CreateTopNamesChart(points("topRobots"),
                                 texts(QStringLiteral("robots"), QStringLiteral("top-robots"),
                                       QStringLiteral("robot visits"))),
             3, 1);
    if (classes.hasCountries)
        AddChart(CreateTopNamesChart(
                     points("topCountries"),
                     texts(QStringLiteral("countries"), QStringLiteral("top-countries"), people)),
                 4, 0);
}

void COverviewWindow::AddChart(OverviewChart chart, int row, int column) {
    auto* view = new CTipChartView(std::move(chart.chart), std::move(chart.tip));
    // The name the chart's saved picture is given.
    view->setObjectName(chart.fileNamePart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(kSmallestChart);
    // A plot too small for its labels drops some of them: the view is kept large enough for
    // the room the chart takes around its plot and the plot's least size, whatever the font
    // and the scale. It grows once the chart's layout is done, which a resize from within
    // would undo.
    if (!chart.smallestPlot.isNull())
        connect(view->chart(), &QChart::plotAreaChanged, view,
                [view, smallest = chart.smallestPlot](const QRectF& plot) {
                    const QSizeF least = view->chart()->size() - plot.size() + smallest;
                    const QSize leastView(qCeil(least.width()), qCeil(least.height()));
                    QMetaObject::invokeMethod(
                        view,
                        [view, leastView] {
                            view->setMinimumSize(view->minimumSize().expandedTo(leastView));
                        },
                        Qt::QueuedConnection);
                });
    auto* saveAction = new QAction(QStringLiteral("Save as PNG..."), view);
    view->addAction(saveAction);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(saveAction, &QAction::triggered, this, [this, view] { SaveChartAsPng(view); });
    auto* saveButton = new QPushButton(saveAction->text());
    connect(saveButton, &QPushButton::clicked, saveAction, &QAction::trigger);

    auto* cell = new QVBoxLayout;
    cell->addWidget(view, 1);
    cell->addWidget(saveButton, 0, Qt::AlignRight);
    m_pCharts->addLayout(cell, row, column);
    m_views << view;
}

void COverviewWindow::SaveChartAsPng(QChartView* pView) {
    // A system file dialog may move the process's current directory; the main window's
    // relative paths must keep meaning what they meant.
    const QString savedDirectory = QDir::currentPath();
    const QString startFolder =
        m_strPngFolder.isEmpty() ? QFileInfo(ToQString(m_path)).absolutePath() : m_strPngFolder;
    const std::optional<QString> chosen = ChooseFile(
        this, {FileDialogMode::Save, QStringLiteral("PNG Images (*.png)"), QStringLiteral("png"),
               startFolder,
               ProposedFileName(ToQString(m_path), pView->objectName(), QStringLiteral("png"))});
    QDir::setCurrent(savedDirectory);
    if (!chosen)
        return;
    m_strPngFolder = QFileInfo(*chosen).absolutePath();
    if (const std::optional<QString> failure =
            SaveImageAsPng(ChartImage(*pView->chart(), pView->devicePixelRatioF()), *chosen))
        ShowMessageBox(this, *failure);
}
