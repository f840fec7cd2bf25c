// The ticks of the visits-per-day chart's axis: the days, weeks or months they fall on, their
// labels, and how far the axis reaches beyond the days.

#include <QtTest>

#include <QLocale>

#include "app/overview/DayTicks.h"

// Checks ChooseDayTicks, which picks tick dates, labels and padding for a span of days given by
// its first and last day. Spans up to 14 days get a tick every day, spans up to 13 weeks a tick on
// each Monday, and longer spans get ticks on the first of months or of years. Each row gives the
// first day and the count of days. The test compares the labels, the first tick's date and the
// padding, then walks the ticks to check that they rise, stay within the last day and keep the
// spacing the span's size calls for.
class DayTicksTest : public QObject {
    Q_OBJECT
private slots:
    // Fixed so that month names and labels are English whatever the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void ticks_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("days"); // from the first to the last, both counted
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QDate>("firstTick");
        // In every row the padding is the count of days over 30, but never below 0.5: 60 days give
        // 2.0.
        QTest::addColumn<double>("padding");
        // 10 Oct 2000 is a Tuesday.
        const QDate tuesday(2000, 10, 10);
        QTest::newRow("1 day") << tuesday << 1 << QStringList{"10\nOct"} << tuesday << 0.5;
        QTest::newRow("10 days: every day")
            << tuesday << 10
            << QStringList{"10\nOct", "11", "12", "13", "14", "15", "16", "17", "18", "19"}
            << tuesday << 0.5;
        QTest::newRow("14 days across a month's end: every day, the new month named")
            << QDate(2000, 10, 25) << 14
            << QStringList{"25\nOct", "26", "27", "28", "29", "30", "31",
                           "1\nNov",  "2",  "3",  "4",  "5",  "6",  "7"}
            << QDate(2000, 10, 25) << 0.5;
        // The first tick is the first Monday, 16 Oct, not the first day.
        QTest::newRow("15 days: Mondays")
            << tuesday << 15 << QStringList{"16\nOct", "23"} << QDate(2000, 10, 16) << 0.5;
        // The 8th of February and of March are both Mondays in 1999: the second says its month.
        QTest::newRow("60 days: Mondays, no label twice")
            << QDate(1999, 2, 1) << 60
            << QStringList{"1\nFeb", "8",       "15",      "22", "1\nMar",
                           "8\nMar", "15\nMar", "22\nMar", "29"}
            << QDate(1999, 2, 1) << 2.0;
        // Ticks fall on odd months (Jan, Mar, May, ...), so the first after 15 Mar 2000 is 1 May.
        QTest::newRow("365 days: every second month, the year where it changes")
            << QDate(2000, 3, 15) << 365
            << QStringList{"May\n2000", "Jul", "Sep", "Nov", "Jan\n2001", "Mar"}
            << QDate(2000, 5, 1) << 365.0 / 30;
        QTest::newRow("365 days in one year: the year is in the title")
            << QDate(2001, 1, 1) << 365 << QStringList{"Jan", "Mar", "May", "Jul", "Sep", "Nov"}
            << QDate(2001, 1, 1) << 365.0 / 30;
        QTest::newRow("across New Year: the year at the first tick and where it changes")
            << QDate(2000, 12, 28) << 7
            << QStringList{"28\nDec 2000", "29", "30", "31", "1\nJan 2001", "2", "3"}
            << QDate(2000, 12, 28) << 0.5;
        // About twenty years of days: ticks on 1 Jan every fifth year, the first being 1995.
        QTest::newRow("a stray date years away: whole years")
            << QDate(1990, 6, 1) << int(QDate(1990, 6, 1).daysTo(QDate(2010, 6, 1))) + 1
            << QStringList{"Jan\n1995", "Jan\n2000", "Jan\n2005", "Jan\n2010"} << QDate(1995, 1, 1)
            << (QDate(1990, 6, 1).daysTo(QDate(2010, 6, 1)) + 1) / 30.0;
    }
    void ticks() {
        QFETCH(QDate, first);
        QFETCH(int, days);
        QFETCH(QStringList, labels);
        QFETCH(QDate, firstTick);
        QFETCH(double, padding);
        // Both ends are counted, so the last day is days − 1 after the first.
        const DayTicks chosen = ChooseDayTicks(first, first.addDays(days - 1));
        QStringList shown;
        for (const DayTick& tick : chosen.ticks)
            shown << tick.label;
        QCOMPARE(shown, labels);
        QCOMPARE(chosen.ticks.front().date, firstTick);
        QCOMPARE(chosen.padding, padding);
        // Evenly apart for days and weeks; on the first of the month for months.
        for (std::size_t i = 1; i < chosen.ticks.size(); ++i) {
            const QDate& date = chosen.ticks[i].date;
            QVERIFY(date > chosen.ticks[i - 1].date);
            QVERIFY(date <= first.addDays(days - 1));
            // Past 13 weeks (91 days) ticks are monthly or yearly; up to 14 days daily; between
            // them weekly.
            if (days > 13 * 7)
                QCOMPARE(date.day(), 1);
            else
                QCOMPARE(chosen.ticks[i - 1].date.daysTo(date), days <= 14 ? 1 : 7);
        }
    }
};

QTEST_MAIN(DayTicksTest)
#include "DayTicksTest.moc"
