// Escape and Ctrl+W close the windows that only show: the visits and the overview, and not the
// main window behind them.

#include <QtTest>

#include <QPointer>

#include "app/overview/OverviewWindow.h"
#include "app/visits/VisitsWindow.h"
#include "support/DialogFixture.h"

// Dlg() is the window the shown windows are given as parent, and it must stay open after they
// close.
class WindowCloseKeysTest : public DialogFixture {
    Q_OBJECT
private slots:
    void closeKeys_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QKeySequence>("key");
        // Each of the two windows is paired with each key, giving four rows.
        for (const QString window : {"visits", "overview"}) {
            QTest::addRow("%s, Escape", qPrintable(window))
                << window << QKeySequence(Qt::Key_Escape);
            QTest::addRow("%s, Ctrl+W", qPrintable(window))
                << window << QKeySequence(Qt::CTRL | Qt::Key_W);
        }
    }
    void closeKeys() {
        QFETCH(QString, window);
        QFETCH(QKeySequence, key);
        // The log holds one visitor "h", the host the visits window is opened for.
        const std::string path =
            WriteTestFile("visitors.xml",
                          "<dataroot><visitor host=\"h\" visits=\"1\" pages=\"1\" bytes=\"10\">"
                          "<visits><visit date=\"10/Oct/2000:13:55:36 -0700\"/></visits>"
                          "</visitor></dataroot>")
                .toStdString();
        // The static_cast gives both branches of ?: the same type.
        QWidget* shown = window == "visits"
                             ? static_cast<QWidget*>(new CVisitsWindow(path, "h", &Dlg()))
                             : new COverviewWindow(path, &Dlg());
        // The QPointer turns null when the window is deleted, so the checks can tell a deleted
        // window from one that is only hidden.
        const QPointer<QWidget> watched(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        // From the control that has the focus, as the user presses it.
        QWidget* focused = shown->focusWidget() ? shown->focusWidget() : shown;
        QTest::keySequence(focused, key);
        // Right after the key the window must be hidden or already gone; deletion may come later,
        // so the next line waits for it.
        QVERIFY(watched.isNull() || !watched->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 20000);
        // Closing the shown window must not close its parent.
        QVERIFY(Dlg().isVisible());
    }
};

QTEST_MAIN(WindowCloseKeysTest)
#include "WindowCloseKeysTest.moc"
