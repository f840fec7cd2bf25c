/*
 * Checks the conversion from dialog units to pixels: a base unit derived from a font advance,
 * single values scaled by a base over a divisor and rounded with halves away from zero, and whole
 * rectangles whose fields are converted one by one.
 */
#include <QtTest>

#include "dialogkit/DialogUnits.h"

// Dialog units to pixels, as the dialog manager converts them.
class DialogUnitsTest : public QObject {
    Q_OBJECT
private slots:
    void horizontalBase_data() {
        QTest::addColumn<int>("advance");
        QTest::addColumn<int>("base");
        QTest::newRow("exact 6 a letter") << 312 << 6;
        QTest::newRow("6.5 a letter rounds up") << 338 << 7;
        // 337 and 338 are one advance apart yet expect 6 and 7, which pins where the rounding
        // turns.
        QTest::newRow("just under 6.5 rounds down") << 337 << 6;
        QTest::newRow("7 a letter") << 364 << 7;
        QTest::newRow("tiny font") << 26 << 1;
    }
    void horizontalBase() {
        QFETCH(int, advance);
        QFETCH(int, base);
        QCOMPARE(HorizontalBaseUnit(advance), base);
    }

    void toPixels_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("pixels");
        QTest::newRow("width 50 at 7") << 50 << 7 << 4 << 88;    // 87.5 rounds up
        QTest::newRow("width 322 at 7") << 322 << 7 << 4 << 564; // 563.5
        QTest::newRow("x 21 at 6") << 21 << 6 << 4 << 32;        // 31.5
        QTest::newRow("x 13 at 6") << 13 << 6 << 4 << 20;        // 19.5
        QTest::newRow("x 3 at 6") << 3 << 6 << 4 << 5;           // 4.5
        QTest::newRow("height 14 at 13") << 14 << 13 << 8 << 23; // 22.75
        QTest::newRow("height 8 at 13 is one line") << 8 << 13 << 8 << 13;
        QTest::newRow("y 111 at 13") << 111 << 13 << 8 << 180; // 180.375
        QTest::newRow("y 389 at 13") << 389 << 13 << 8 << 632; // 632.125
        QTest::newRow("zero") << 0 << 7 << 4 << 0;
        // -3 × 6 / 4 = -4.5; expecting -5 rather than -4 rules out rounding halves toward positive
        // infinity.
        QTest::newRow("negative rounds away from zero") << -3 << 6 << 4 << -5;
    }
    void toPixels() {
        QFETCH(int, units);
        QFETCH(int, base);
        QFETCH(int, divisor);
        QFETCH(int, pixels);
        QCOMPARE(DialogUnitsToPixels(units, base, divisor), pixels);
    }

    // {7, 13} gives the horizontal base for x and width (divisor 4) and the vertical one for y and
    // height (divisor 8): x 21 × 7 / 4 = 36.75 becomes 37, y 167 × 13 / 8 = 271.375 becomes 271.
    void mapRect() {
        // Each of x, y, width and height is rounded on its own.
        QCOMPARE(MapDialogRect(21, 167, 322, 14, {7, 13}), QRect(37, 271, 564, 23));
        QCOMPARE(MapDialogRect(0, 0, 423, 389, {6, 13}), QRect(0, 0, 635, 632));
    }
};

QTEST_APPLESS_MAIN(DialogUnitsTest)
#include "DialogUnitsTest.moc"
