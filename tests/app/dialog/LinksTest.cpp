// The banner and the link texts of both windows: which controls are links, the hand cursor over
// them, and the address a click on each opens.

#include <QtTest>

#include <QCheckBox>

#include "LinkUrls.h"
#include "Resource.h"
#include "app/dialog/AboutDlg.h"
#include "app/dialog/ConverterDlg.h"
#include "controls/LinkBanner.h"
#include "controls/LinkLabel.h"
#include "controls/UrlSetting.h"
#include "support/DialogFixture.h"
#include "support/UrlSpy.h"

namespace {

QStringList LinkNames(const QWidget& dlg) {
    QStringList names;
    for (const CLinkStatic* link : dlg.findChildren<CLinkStatic*>())
        names << link->objectName();
    names.sort();
    return names;
}

} // namespace

class LinksTest : public DialogFixture {
    Q_OBJECT
private slots:
    // Exactly the advertised controls are links, attached to their members; the About box's
    // ids 1008 and 1009 are the main window's description and local-time check box.
    void linkControlsOfEachWindow() {
        CConverterDlg& dlg = Dlg();
        QCOMPARE(LinkNames(dlg),
                 QStringList({"IDC_BANNER", "IDC_DESCRIPTION_LINK", "IDC_PRODUCT_LINK"}));
        QCOMPARE(static_cast<QWidget*>(dlg.m_banner), dlg.GetDlgItem(IDC_BANNER));
        QCOMPARE(static_cast<QWidget*>(dlg.m_linkProduct), dlg.GetDlgItem(IDC_PRODUCT_LINK));
        QCOMPARE(static_cast<QWidget*>(dlg.m_linkDescription),
                 dlg.GetDlgItem(IDC_DESCRIPTION_LINK));
        QVERIFY(qobject_cast<QCheckBox*>(dlg.GetDlgItem(IDC_LOCAL_TIME)));
        QCOMPARE(dlg.m_banner->pixmap().size(), QSize(609, 86));

        CAboutDlg about;
        about.Create();
        QCOMPARE(LinkNames(about), QStringList({"IDC_ABOUT_HOME", "IDC_ABOUT_NOTICE"}));
        QCOMPARE(static_cast<QWidget*>(about.m_linkHome), about.GetDlgItem(IDC_ABOUT_HOME));
        QCOMPARE(static_cast<QWidget*>(about.m_linkNotice), about.GetDlgItem(IDC_ABOUT_NOTICE));
    }

    void click_data() {
        QTest::addColumn<bool>("about");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("address");
        QTest::newRow("banner") << false << IDC_BANNER << UrlSetting(BANNER_URL);
        QTest::newRow("product name") << false << IDC_PRODUCT_LINK << UrlSetting(PRODUCT_LINK_URL);
        QTest::newRow("product description")
            << false << IDC_DESCRIPTION_LINK << UrlSetting(PRODUCT_LINK_URL);
        QTest::newRow("About box: web address") << true << IDC_ABOUT_HOME << UrlSetting(LINK_URL);
        QTest::newRow("About box: legal notice")
            << true << IDC_ABOUT_NOTICE << UrlSetting(LINK_URL);
    }
    // The hand cursor shows and a click opens the address over the whole control, also past
    // the end of a label's text; every click opens it again.
    void click() {
        QFETCH(bool, about);
        QFETCH(int, control);
        QFETCH(QString, address);
        CAboutDlg aboutBox;
        if (about) {
            aboutBox.Create();
            aboutBox.show();
        }
        CDialog& dlg = about ? static_cast<CDialog&>(aboutBox) : Dlg();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QWidget* link = dlg.GetDlgItem(control);
        QVERIFY(link);
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(link->cursor().hotSpot(), QPoint(5, 0));
        UrlSpy spy;

        const QRect area = link->rect();
        QTest::mouseClick(link, Qt::LeftButton, {}, area.center());
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(area.right() - 1, area.bottom() - 1));
        QTest::mouseClick(link, Qt::RightButton, {}, area.center());

        QCOMPARE(spy.opened, (QStringList{address, address}));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(LinksTest)
#include "LinksTest.moc"
