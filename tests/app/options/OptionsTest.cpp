// The Options window: what it shows, what OK and Cancel keep, what is remembered across runs,
// the main window's tooltip, and the conversion that follows the choices.

#include <QtTest>

#include <QRadioButton>
#include <QSpinBox>

#include "Resource.h"
#include "app/dialog/ConverterDlg.h"
#include "app/options/OptionsDlg.h"
#include "app/options/ProgramSettings.h"
#include "support/ConversionGate.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"
#include "xml/XmlCursor.h"

Q_DECLARE_METATYPE(ConversionChoices)

namespace {

const ConversionChoices kDefaults{};
const ConversionChoices kIdleWithDaylightSaving{true, 45, true};

QRadioButton* Radio(COptionsDlg& dlg, int nID) {
    return qobject_cast<QRadioButton*>(dlg.GetDlgItem(nID));
}

QSpinBox* Minutes(COptionsDlg& dlg) {
    return qobject_cast<QSpinBox*>(dlg.GetDlgItem(IDC_IDLE_MINUTES));
}

// Sets the window's controls to the choices, as a user would.
void ChooseInWindow(COptionsDlg& dlg, const ConversionChoices& choices) {
    Radio(dlg, choices.bIdleRule ? IDC_VISIT_IDLE : IDC_VISIT_HOST_CHANGE)->click();
    if (choices.bIdleRule)
        Minutes(dlg)->setValue(choices.nIdleMinutes);
    Radio(dlg, choices.bDaylightSaving ? IDC_LOCAL_DAYLIGHT_SAVING : IDC_LOCAL_STANDARD)->click();
}

// Hosts A, B, A, five minutes apart: three visits when the host changes, two under an idle rule
// of ten minutes or more.
constexpr QByteArrayView kInterleavedLog =
    "10.0.0.1 - - [10/Oct/2000:10:00:00 +0000] \"GET / HTTP/1.0\" 200 100\n"
    "10.0.0.2 - - [10/Oct/2000:10:05:00 +0000] \"GET / HTTP/1.0\" 200 100\n"
    "10.0.0.1 - - [10/Oct/2000:10:10:00 +0000] \"GET / HTTP/1.0\" 200 100\n";

QString TotalVisits(const QString& visitorLog) {
    CXmlCursor cursor;
    if (!cursor.LoadFile(visitorLog.toStdString()) || !cursor.FindElement("dataroot"))
        return {};
    return QString::fromStdString(cursor.GetAttribute("totalvisitors"));
}

} // namespace

class OptionsTest : public DialogFixture {
    Q_OBJECT
private slots:
    // The window opens on the choices given; the number is usable only under the idle rule.
    void windowShowsChoices_data() {
        QTest::addColumn<ConversionChoices>("choices");
        QTest::newRow("defaults") << kDefaults;
        QTest::newRow("idle rule, daylight saving") << kIdleWithDaylightSaving;
        QTest::newRow("host change keeps the number") << ConversionChoices{false, 90, false};
        QTest::newRow("a week") << ConversionChoices{true, ConversionChoices::kMaxIdleMinutes,
                                                     false};
    }
    void windowShowsChoices() {
        QFETCH(ConversionChoices, choices);
        COptionsDlg dlg(choices);
        dlg.Create();
        QCOMPARE(Radio(dlg, IDC_VISIT_IDLE)->isChecked(), choices.bIdleRule);
        QCOMPARE(Radio(dlg, IDC_VISIT_HOST_CHANGE)->isChecked(), !choices.bIdleRule);
        QCOMPARE(Minutes(dlg)->value(), choices.nIdleMinutes);
        QCOMPARE(Minutes(dlg)->isEnabled(), choices.bIdleRule);
        QCOMPARE(Radio(dlg, IDC_LOCAL_DAYLIGHT_SAVING)->isChecked(), choices.bDaylightSaving);
        QCOMPARE(Radio(dlg, IDC_LOCAL_STANDARD)->isChecked(), !choices.bDaylightSaving);

        // Each pair excludes only its partner.
        Radio(dlg, choices.bIdleRule ? IDC_VISIT_HOST_CHANGE : IDC_VISIT_IDLE)->click();
        QCOMPARE(Radio(dlg, IDC_LOCAL_DAYLIGHT_SAVING)->isChecked(), choices.bDaylightSaving);
        QCOMPARE(Minutes(dlg)->isEnabled(), !choices.bIdleRule);
        QCOMPARE(Minutes(dlg)->minimum(), ConversionChoices::kMinIdleMinutes);
        QCOMPARE(Minutes(dlg)->maximum(), ConversionChoices::kMaxIdleMinutes);
    }

    // OK takes what the window shows and remembers it for the next run; Cancel, Escape and the
    // close box leave the earlier choices, in the window and in the settings.
    void okAndCancel_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<ConversionChoices>("expected");
        QTest::newRow("OK") << "IDOK" << kIdleWithDaylightSaving;
        QTest::newRow("Cancel") << "IDCANCEL" << kDefaults;
        QTest::newRow("Escape") << "Escape" << kDefaults;
    }
    void okAndCancel() {
        QFETCH(QString, answer);
        QFETCH(ConversionChoices, expected);
        // Whatever an earlier row remembered, this run starts from the defaults.
        RememberConversionChoices(kDefaults);
        CConverterDlg thisRun;
        thisRun.Create();
        ModalAnswerer answerer([&](QWidget* window) {
            auto* dlg = qobject_cast<COptionsDlg*>(window);
            QVERIFY(dlg);
            ChooseInWindow(*dlg, kIdleWithDaylightSaving);
            if (answer == "Escape")
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->findChild<QAbstractButton*>(answer)->click();
        });
        thisRun.OnOptions();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Options"));
        QVERIFY(!QApplication::activeModalWidget());

        QCOMPARE(thisRun.m_conversionChoices, expected);
        QCOMPARE(RememberedConversionChoices(), expected);
        QCOMPARE(thisRun.toolTip(), ConversionChoicesSummary(expected));
        // The next run starts with them.
        CConverterDlg nextRun;
        nextRun.Create();
        QCOMPARE(nextRun.m_conversionChoices, expected);
        QCOMPARE(nextRun.toolTip(), ConversionChoicesSummary(expected));
    }

    void summary_data() {
        QTest::addColumn<ConversionChoices>("choices");
        QTest::addColumn<QString>("summary");
        QTest::newRow("defaults")
            << kDefaults << "Visits: new when the host changes; local time: standard time all year";
        QTest::newRow("idle rule, daylight saving")
            << kIdleWithDaylightSaving
            << "Visits: new after 45 minutes idle; local time: with daylight saving";
        QTest::newRow("one minute")
            << ConversionChoices{true, 1, false}
            << "Visits: new after 1 minute idle; local time: standard time all year";
        QTest::newRow("a week")
            << ConversionChoices{true, ConversionChoices::kMaxIdleMinutes, false}
            << "Visits: new after 10,080 minutes idle; local time: standard time all year";
        QTest::newRow("number kept under the host-change rule")
            << ConversionChoices{false, 90, true}
            << "Visits: new when the host changes; local time: with daylight saving";
    }
    void summary() {
        QFETCH(ConversionChoices, choices);
        QFETCH(QString, summary);
        QCOMPARE(ConversionChoicesSummary(choices), summary);
    }

    // A settings file edited by hand cannot give the window a number it cannot show.
    void rememberedNumberOutOfRange_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << QVariant(0) << ConversionChoices::kDefaultIdleMinutes;
        QTest::newRow("past a week") << QVariant(ConversionChoices::kMaxIdleMinutes + 1)
                                     << ConversionChoices::kDefaultIdleMinutes;
        QTest::newRow("not a number") << QVariant("soon") << ConversionChoices::kDefaultIdleMinutes;
        QTest::newRow("in range") << QVariant("120") << 120;
    }
    void rememberedNumberOutOfRange() {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        Remember(QStringLiteral("options/idleMinutes"), stored);
        QCOMPARE(RememberedConversionChoices().nIdleMinutes, expected);
    }

    // The visit rule chosen reaches the conversion: the same log gives fewer visits under an
    // idle rule, and nothing changes the rule of a conversion once it has started.
    void conversionFollowsVisitRule_data() {
        QTest::addColumn<ConversionChoices>("atStart");
        QTest::addColumn<QString>("visits");
        QTest::newRow("host change") << kDefaults << "3";
        QTest::newRow("10 minutes idle") << ConversionChoices{true, 10, false} << "2";
        QTest::newRow("4 minutes idle") << ConversionChoices{true, 4, false} << "3";
    }
    void conversionFollowsVisitRule() {
        QFETCH(ConversionChoices, atStart);
        QFETCH(QString, visits);
        const QString log = WriteTestFile("access.log", kInterleavedLog);
        const QString output = TestPath("visitors.xml");
        Dlg().m_conversionChoices = atStart;
        // Held at the first line, so that the choices surely change while the conversion runs.
        ConversionGate gate(Dlg());
        ModalAnswerer answerer;
        TypeInto(Dlg(), IDC_SOURCE_LOG, log);
        TypeInto(Dlg(), IDC_OUTPUT_XML, output);
        Click(Dlg(), IDC_CONVERT);
        QTRY_VERIFY(gate.Reached());
        // Chosen while the conversion runs: for the next one.
        Dlg().m_conversionChoices = ConversionChoices{!atStart.bIdleRule, 10, false};
        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{"Apache Log Converted to XML!"});
        QCOMPARE(TotalVisits(output), visits);
    }
};

QTEST_MAIN(OptionsTest)
#include "OptionsTest.moc"
