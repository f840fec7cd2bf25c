/*
 * Tests the two link controls, a label and a banner that share CLinkStatic. Each control is placed
 * on a Host that paints plain green and draws text without smoothing, so grabbed pixels can be
 * compared exactly. Each test then clicks, grabs pixels or reads the cursor. Click tests compare
 * the UrlSpy's opened list with the addresses they expect. The cursor and bitmap tests load
 * resources directly through LoadCursorResource and LoadBitmapResource.
 */
#include <QPainter>
#include <QTest>

#include <algorithm>

#include "LinkUrls.h"
#include "controls/ControlResources.h"
#include "controls/LinkBanner.h"
#include "controls/LinkLabel.h"
#include "controls/UrlSetting.h"
#include "support/UrlSpy.h"

namespace {

// The label's text and underline must be exactly this colour; any smoothed edge would fail the
// check.
const QColor kBlue(0, 0, 255);
const QColor kDialogGreen(0, 128, 0);
// Both the resource cursor and the control's cursor must report this hot spot, and the resource
// pixel at it must be black.
const QPoint kHotSpot(5, 0);

// Stands in for a dialog: a plain green background, so that a control filling its own
// background shows, and a font without smoothing, so that text pixels keep their exact colour.
class Host : public QWidget {
public:
    Host() {
        QFont font(QStringLiteral("DejaVu Sans"), 9);
        font.setStyleStrategy(QFont::NoAntialias);
        setFont(font);
        // Wide and tall enough to hold the banner, which AddControl places at (10,10) with a size
        // of 613x90.
        resize(640, 120);
    }

protected:
    // Repainted green on every paint, so any pixel the child control leaves unpainted grabs as
    // kDialogGreen.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kDialogGreen); }
};

// A control of the named kind on a shown host; labels are far wider than their text.
CLinkStatic* AddControl(Host& host, const QString& kind) {
    CLinkStatic* control = nullptr;
    if (kind == QLatin1String("label")) {
        control = new CLinkLabel(QStringLiteral("Orvella Uptime Watch"), &host);
        // The label is 400 wide, so BesideTheText gives (396,10), well past the end of the text.
        control->setGeometry(10, 10, 400, 20);
    } else {
        control = new CLinkBanner(&host);
        control->setGeometry(10, 10, 613, 90);
    }
    host.show();
    return control;
}

// A point inside the control near its right edge, past the end of any text.
QPoint BesideTheText(const QWidget& control) {
    // A point 4 pixels in from the right edge at half height: for the 90-high banner that is
    // (609,45).
    return {control.width() - 4, control.height() / 2};
}

} // namespace

class LinkControlsTest : public QObject {
    Q_OBJECT

private slots:
    void clickOpensTheAddress_data();
    void clickOpensTheAddress();
    void emptyAddressFallsBackToTheText();
    void labelDrawsBlueUnderlinedWithoutBackground();
    void labelFollowsTheDialogFont();
    void cursorIsTheHandOverTheWholeControl_data();
    void cursorIsTheHandOverTheWholeControl();
    void cursorResourceIsAMonochromeHand();
    void bannerShowsItsPictureInASunkenFrame();
};

void LinkControlsTest::clickOpensTheAddress_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("newUrl"); // given with SetUrl; empty keeps the default
    QTest::addColumn<QString>("expected");

    QTest::newRow("label, its default") << "label" << QString() << UrlSetting(LINK_URL);
    QTest::newRow("label, set by the dialog")
        << "label" << UrlSetting(PRODUCT_LINK_URL) << UrlSetting(PRODUCT_LINK_URL);
    QTest::newRow("banner, its default") << "banner" << QString() << UrlSetting(BANNER_URL);
    QTest::newRow("banner, replaced")
        << "banner" << QStringLiteral("http://www.orvella.example/x?a=1&b=2")
        << QStringLiteral("http://www.orvella.example/x?a=1&b=2");
}

void LinkControlsTest::clickOpensTheAddress() {
    QFETCH(QString, kind);
    QFETCH(QString, newUrl);
    QFETCH(QString, expected);

    UrlSpy spy;
    Host host;
    CLinkStatic* control = AddControl(host, kind);
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // An empty newUrl skips SetUrl, so the control keeps the default that the expected column
    // names.
    if (!newUrl.isEmpty())
        control->SetUrl(newUrl);

    // Other buttons open nothing; every left click opens the address again.
    QTest::mouseClick(control, Qt::RightButton, {}, BesideTheText(*control));
    QCOMPARE(spy.opened, QStringList());
    QTest::mouseClick(control, Qt::LeftButton, {}, BesideTheText(*control));
    // A second left click, near the top-left corner, must open the same address as the first, away
    // from the text.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(spy.opened, QStringList({expected, expected}));
}

void LinkControlsTest::emptyAddressFallsBackToTheText() {
    UrlSpy spy;
    Host host;
    auto* label = new CLinkLabel(QStringLiteral("www.orvella.example"), &host);
    label->setGeometry(10, 10, 300, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    label->SetUrl(QString());
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 5));

    // The text taken on the first click stays the address.
    label->setText(QStringLiteral("something else"));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 5));
    QCOMPARE(spy.opened, QStringList({QStringLiteral("http://www.orvella.example"),
                                      QStringLiteral("http://www.orvella.example")}));
}

void LinkControlsTest::labelDrawsBlueUnderlinedWithoutBackground() {
    Host host;
    CLinkStatic* label = AddControl(host, QStringLiteral("label"));
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(label->font().underline());

    // The grab is taken from the host over the label's rectangle, so whatever the label does not
    // fill shows the host's green.
    const QImage image = host.grab(label->geometry()).toImage();
    int bluePixels = 0;
    int longestBlueRun = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == kBlue) {
                ++bluePixels;
                // The run counts consecutive blue pixels in one row and resets on any other pixel.
                // Its maximum is taken as the underline's length.
                longestBlueRun = std::max(longestBlueRun, ++run);
            } else {
                // Anything else is the dialog's own background showing through.
                QVERIFY2(
                    pixel == kDialogGreen,
                    qPrintable(QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(pixel.name())));
                run = 0;
            }
        }
    }
    QVERIFY(bluePixels > 50);
    // The underline: one unbroken blue line under nearly the whole text.
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    // Integer arithmetic: a text advance of 150 needs a run of at least 135.
    QVERIFY2(longestBlueRun >= textWidth * 9 / 10,
             qPrintable(QStringLiteral("run %1 of %2").arg(longestBlueRun).arg(textWidth)));
}

void LinkControlsTest::labelFollowsTheDialogFont() {
    Host host;
    CLinkStatic* label = AddControl(host, QStringLiteral("label"));
    QCOMPARE(label->font().family(), host.font().family());
    QCOMPARE(label->font().pointSize(), host.font().pointSize());

    // A dialog that sets its font after creating its controls.
    QFont bigger = host.font();
    bigger.setPointSize(14);
    // The label was created before this call, so it must follow the host's new size. It must also
    // keep its own underline, which the host's font never has.
    host.setFont(bigger);
    QCOMPARE(label->font().pointSize(), 14);
    QVERIFY(label->font().underline());
    QVERIFY(!host.font().underline());
}

void LinkControlsTest::cursorIsTheHandOverTheWholeControl_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("label") << "label";
    QTest::newRow("banner") << "banner";
}

void LinkControlsTest::cursorIsTheHandOverTheWholeControl() {
    QFETCH(QString, kind);
    const std::optional<QCursor> hand = LoadCursorResource(IDC_LINK_CURSOR);
    QVERIFY(hand);

    Host host;
    CLinkStatic* control = AddControl(host, kind);
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    for (const QPoint inside : {QPoint(1, 1), BesideTheText(*control)})
        QCOMPARE(host.childAt(control->mapToParent(inside)), control);
    const QCursor cursor = control->cursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), kHotSpot);
    // Comparing the pixmap images shows the control uses the resource's picture, not merely a
    // bitmap cursor of the same shape.
    QCOMPARE(cursor.pixmap().toImage(), hand->pixmap().toImage());
}

void LinkControlsTest::cursorResourceIsAMonochromeHand() {
    // IDB_BANNER is a bitmap resource, so loading it as a cursor yields no value.
    QVERIFY(!LoadCursorResource(IDB_BANNER));
    const std::optional<QCursor> hand = LoadCursorResource(IDC_LINK_CURSOR);
    QVERIFY(hand);
    QCOMPARE(hand->hotSpot(), kHotSpot);

    const QImage image = hand->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Transparent pixels are skipped. Every other pixel must be fully opaque and either
            // pure black or pure white.
            if (qAlpha(pixel) == 0)
                continue;
            ++opaque;
            QVERIFY(qAlpha(pixel) == 255 &&
                    (pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)));
        }
    }
    // More than 100 of the 32x32 = 1024 pixels must be opaque.
    QVERIFY(opaque > 100);
    // The hot spot is the black outline at the very top of the fingertip.
    QCOMPARE(image.pixel(kHotSpot), qRgb(0, 0, 0));
}

void LinkControlsTest::bannerShowsItsPictureInASunkenFrame() {
    CLinkBanner banner;
    // The picture is 609x86, 4 pixels narrower and lower than the 613x90 geometry that AddControl
    // gives the banner.
    QCOMPARE(banner.pixmap().size(), QSize(609, 86));
    QCOMPARE(banner.pixmap().toImage().depth(), 32);
    QCOMPARE(banner.frameShape(), QFrame::Panel);
    QCOMPARE(banner.frameShadow(), QFrame::Sunken);
    // IDC_LINK_CURSOR names a cursor, so loading it as a bitmap returns a null pixmap.
    QVERIFY(LoadBitmapResource(IDC_LINK_CURSOR).isNull());
}

QTEST_MAIN(LinkControlsTest)
#include "LinkControlsTest.moc"
