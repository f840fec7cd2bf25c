// The Options window: what it shows, what OK and Cancel keep, what is remembered across runs,
// the main window's tooltip, the country database's chooser, and the conversion that follows the
// choices.

#include <QtTest>

#include <sys/stat.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "Resource.h"
#include "app/dialog/ConverterDlg.h"
#include "app/options/ConversionSetup.h"
#include "app/options/OptionsDlg.h"
#include "app/options/ProgramSettings.h"
#include "dialogkit/FileChooser.h"
#include "support/ConversionGate.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"
#include "xml/XmlCursor.h"

// Drives the Options window, the main converter window and the conversion behind them, and checks
// that every choice matches the ConversionChoices value it came from. This covers choices shown,
// accepted, refused, remembered, summarized and followed. Table rows carry ConversionChoices
// through addColumn and QFETCH, which need the type registered with the metatype system here.
// Window tests build a COptionsDlg from a value, set its controls with ChooseInWindow and read
// back Choices(). Conversion tests set the main window's m_conversionChoices and fill the log and
// output fields, then click Convert and wait until it stops converting. They then read the
// completion box through ModalAnswerer and the output through CXmlCursor.
Q_DECLARE_METATYPE(ConversionChoices)

namespace {

// Default-constructed: the summary rows show it as host-change visits and standard time all year,
// and the refusal rows show its log format is “Combined”.
const ConversionChoices kDefaults{};
// TALLYVANE_TEST_DATA is a string literal, joined to the rest by literal concatenation.
const std::string kTestCountries = TALLYVANE_TEST_DATA "/geo/test-country.mmdb";
// The first three fields are, in order, the idle rule, its minutes and daylight saving, as this
// value's summary row confirms: 45 minutes idle, with daylight saving.
const ConversionChoices kIdleWithDaylightSaving{true, 45, true};

// Every choice away from its default.
ConversionChoices Everything() {
    // Starts from the same three fields as kIdleWithDaylightSaving and then turns on every later
    // choice, so one value reaches every control of the window and every clause of the summary.
    ConversionChoices choices{true, 45, true};
    choices.logFormat = LogFormatChoice::FormatString;
    choices.strFormatString = "apache:%v %h %t \"%r\" %>s %b \"%{X-Forwarded-For}i\"";
    choices.bForwardedFor = true;
    choices.strTrustedProxies = "10.0.0.0/8, 2001:db8::/32";
    choices.bOneSite = true;
    choices.strSite = "example.com";
    choices.bPeriod = true;
    choices.periodFrom = QDate(2024, 3, 1);
    choices.periodTo = QDate(2024, 3, 31);
    choices.bUpdate = true;
    // A file that exists, so OK accepts this value in okAndCancel.
    choices.strCountryDatabase = kTestCountries;
    return choices;
}

// Every other field keeps its default; the format string is read only when the format is
// FormatString.
ConversionChoices WithFormat(LogFormatChoice format, std::string formatString = {}) {
    ConversionChoices choices;
    choices.logFormat = format;
    choices.strFormatString = std::move(formatString);
    return choices;
}

QRadioButton* Radio(COptionsDlg& dlg, int nID) {
    // qobject_cast gives null when the control with that id is not a QRadioButton.
    return qobject_cast<QRadioButton*>(dlg.GetDlgItem(nID));
}

QSpinBox* Minutes(COptionsDlg& dlg) {
    return qobject_cast<QSpinBox*>(dlg.GetDlgItem(IDC_IDLE_MINUTES));
}

// Sets the window's controls to the choices, as a user would.
void ChooseInWindow(COptionsDlg& dlg, const ConversionChoices& choices) {
    // click() goes through the button as a user would, so the window's own reactions follow, such
    // as enabling the minute field.
    Radio(dlg, choices.bIdleRule ? IDC_VISIT_IDLE : IDC_VISIT_HOST_CHANGE)->click();
    // Under the host-change rule the minutes are left alone, so they keep whatever the window
    // started with.
    if (choices.bIdleRule)
        Minutes(dlg)->setValue(choices.nIdleMinutes);
    Radio(dlg, choices.bDaylightSaving ? IDC_LOCAL_DAYLIGHT_SAVING : IDC_LOCAL_STANDARD)->click();
    // The list's index is the enum's value, so its items must stand in LogFormatChoice order.
    DlgItem<QComboBox>(dlg, IDC_LOG_FORMAT)->setCurrentIndex(static_cast<int>(choices.logFormat));
    if (choices.logFormat == LogFormatChoice::FormatString)
        TypeInto(dlg, IDC_FORMAT_STRING, QString::fromStdString(choices.strFormatString));
    Radio(dlg, choices.bForwardedFor ? IDC_CLIENT_FORWARDED_FOR : IDC_CLIENT_CONNECTION)->click();
    if (choices.bForwardedFor)
        TypeInto(dlg, IDC_TRUSTED_PROXIES, QString::fromStdString(choices.strTrustedProxies));
    Radio(dlg, choices.bOneSite ? IDC_SITE_ONE : IDC_SITE_ALL)->click();
    if (choices.bOneSite)
        TypeInto(dlg, IDC_SITE_NAME, QString::fromStdString(choices.strSite));
    Radio(dlg, choices.bPeriod ? IDC_PERIOD_SOME : IDC_PERIOD_ALL)->click();
    if (choices.bPeriod) {
        DlgItem<QDateEdit>(dlg, IDC_PERIOD_FROM)->setDate(choices.periodFrom);
        DlgItem<QDateEdit>(dlg, IDC_PERIOD_TO)->setDate(choices.periodTo);
    }
    // setChecked rather than click(), since a click would flip the box whatever its state.
    DlgItem<QAbstractButton>(dlg, IDC_UPDATE_VISITOR_LOG)->setChecked(choices.bUpdate);
    TypeInto(dlg, IDC_COUNTRY_DATABASE, QString::fromStdString(choices.strCountryDatabase));
}

// Hosts A, B, A, five minutes apart: three visits when the host changes, two under an idle rule
// of ten minutes or more.
constexpr QByteArrayView kInterleavedLog =
    "10.0.0.1 - - [10/Oct/2000:10:00:00 +0000] \"GET / HTTP/1.0\" 200 100\n"
    "10.0.0.2 - - [10/Oct/2000:10:05:00 +0000] \"GET / HTTP/1.0\" 200 100\n"
    "10.0.0.1 - - [10/Oct/2000:10:10:00 +0000] \"GET / HTTP/1.0\" 200 100\n";

// Two sites in Debian's other_vhosts_access.log form, ten days apart.
constexpr QByteArrayView kVirtualHostLog =
    "a.example:443 10.0.0.1 - - [10/Oct/2000:12:00:00 +0000] \"GET / HTTP/1.1\" 200 100 \"-\" "
    "\"Agent\"\n"
    "b.example:80 10.0.0.2 - - [10/Oct/2000:12:05:00 +0000] \"GET / HTTP/1.1\" 200 100 \"-\" "
    "\"Agent\"\n"
    "a.example:443 10.0.0.3 - - [20/Oct/2000:12:00:00 +0000] \"GET / HTTP/1.1\" 200 100 \"-\" "
    "\"Agent\"\n";

// A proxy at 10.0.0.9 that passes the client's address on.
constexpr QByteArrayView kProxiedLog =
    "10.0.0.9 [10/Oct/2000:12:00:00 +0000] \"GET / HTTP/1.1\" 200 \"203.0.113.5, 10.0.0.8\"\n";

// Returns the host attribute of the first visitor element inside dataroot. It is empty when the
// file does not load, has no dataroot or lists no visitor, which the “advised” row expects when no
// line was read.
QString FirstHost(const QString& visitorLog) {
    CXmlCursor cursor;
    if (!cursor.LoadFile(visitorLog.toStdString()) || !cursor.FindElement("dataroot"))
        return {};
    // Moves the search into dataroot's children, so the next FindElement looks for a visitor
    // inside it.
    cursor.StepInto();
    return cursor.FindElement("visitor") ? QString::fromStdString(cursor.GetAttribute("host"))
                                         : QString();
}

// The totalvisitors attribute is returned as text, so callers compare it with strings such as "3".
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
        // Host-change rule with 90 minutes: the window must still show 90 in the disabled spin
        // box.
        QTest::newRow("host change keeps the number") << ConversionChoices{false, 90, false};
        // The top of the spin box's range must be shown as it is, without clamping.
        QTest::newRow("a week") << ConversionChoices{true, ConversionChoices::kMaxIdleMinutes,
                                                     false};
        QTest::newRow("everything") << Everything();
    }
    void windowShowsChoices() {
        QFETCH(ConversionChoices, choices);
        COptionsDlg dlg(choices);
        // Builds the controls from the choices; the checks read them without showing the window.
        dlg.Create();
        QCOMPARE(Radio(dlg, IDC_VISIT_IDLE)->isChecked(), choices.bIdleRule);
        QCOMPARE(Radio(dlg, IDC_VISIT_HOST_CHANGE)->isChecked(), !choices.bIdleRule);
        // The number is shown even when disabled, as the 90-minute row requires.
        QCOMPARE(Minutes(dlg)->value(), choices.nIdleMinutes);
        QCOMPARE(Minutes(dlg)->isEnabled(), choices.bIdleRule);
        QCOMPARE(Radio(dlg, IDC_LOCAL_DAYLIGHT_SAVING)->isChecked(), choices.bDaylightSaving);
        QCOMPARE(Radio(dlg, IDC_LOCAL_STANDARD)->isChecked(), !choices.bDaylightSaving);
        QCOMPARE(DlgItem<QComboBox>(dlg, IDC_LOG_FORMAT)->currentText(),
                 LogFormatLabel(choices.logFormat));
        // One entry per LogFormatChoice value, which is what lets ChooseInWindow index the list by
        // the enum.
        QCOMPARE(DlgItem<QComboBox>(dlg, IDC_LOG_FORMAT)->count(), kLogFormatChoices);
        const bool formatString = choices.logFormat == LogFormatChoice::FormatString;
        // The format string is shown even when another format leaves its field disabled.
        QCOMPARE(ControlText(dlg, IDC_FORMAT_STRING),
                 QString::fromStdString(choices.strFormatString));
        QCOMPARE(dlg.GetDlgItem(IDC_FORMAT_STRING)->isEnabled(), formatString);
        QCOMPARE(Radio(dlg, IDC_CLIENT_FORWARDED_FOR)->isChecked(), choices.bForwardedFor);
        QCOMPARE(dlg.GetDlgItem(IDC_TRUSTED_PROXIES)->isEnabled(), choices.bForwardedFor);
        QCOMPARE(Radio(dlg, IDC_SITE_ONE)->isChecked(), choices.bOneSite);
        QCOMPARE(dlg.GetDlgItem(IDC_SITE_NAME)->isEnabled(), choices.bOneSite);
        QCOMPARE(Radio(dlg, IDC_PERIOD_SOME)->isChecked(), choices.bPeriod);
        QCOMPARE(DlgItem<QAbstractButton>(dlg, IDC_UPDATE_VISITOR_LOG)->isChecked(),
                 choices.bUpdate);
        QCOMPARE(dlg.GetDlgItem(IDC_PERIOD_FROM)->isEnabled(), choices.bPeriod);
        // A period never chosen is offered from today to today.
        const QDate from = choices.bPeriod ? choices.periodFrom : QDate::currentDate();
        QCOMPARE(DlgItem<QDateEdit>(dlg, IDC_PERIOD_FROM)->date(), from);
        QCOMPARE(ControlText(dlg, IDC_COUNTRY_DATABASE),
                 QString::fromStdString(choices.strCountryDatabase));
        // Reading the controls back gives exactly the value passed in, fields behind disabled
        // controls included.
        QCOMPARE(dlg.Choices(), choices);

        // The format string's field follows the list.
        DlgItem<QComboBox>(dlg, IDC_LOG_FORMAT)
            ->setCurrentIndex(static_cast<int>(formatString ? LogFormatChoice::Common
                                                            : LogFormatChoice::FormatString));
        QCOMPARE(dlg.GetDlgItem(IDC_FORMAT_STRING)->isEnabled(), !formatString);

        // Each pair excludes only its partner.
        Radio(dlg, choices.bIdleRule ? IDC_VISIT_HOST_CHANGE : IDC_VISIT_IDLE)->click();
        // Clicking the other visit button leaves the local-time pair as it was, so the two pairs
        // are separate groups.
        QCOMPARE(Radio(dlg, IDC_LOCAL_DAYLIGHT_SAVING)->isChecked(), choices.bDaylightSaving);
        QCOMPARE(Minutes(dlg)->isEnabled(), !choices.bIdleRule);
        // The range is fixed whichever rule is chosen.
        QCOMPARE(Minutes(dlg)->minimum(), ConversionChoices::kMinIdleMinutes);
        QCOMPARE(Minutes(dlg)->maximum(), ConversionChoices::kMaxIdleMinutes);
    }

    // OK takes what the window shows and remembers it for the next run; Cancel, Escape and the
    // close box leave the earlier choices, in the window and in the settings.
    void okAndCancel_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<ConversionChoices>("expected");
        // Everything() is what the answerer sets in the window, so only the OK row keeps it.
        // "IDOK" and "IDCANCEL" are the object names by which findChild finds the window's
        // buttons.
        QTest::newRow("OK") << "IDOK" << Everything();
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
        // The Options window opens modally, so the choosing and closing are done from this
        // callback while OnOptions waits.
        ModalAnswerer answerer([&](QWidget* window) {
            auto* dlg = qobject_cast<COptionsDlg*>(window);
            QVERIFY(dlg);
            ChooseInWindow(*dlg, Everything());
            if (answer == "Escape")
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->findChild<QAbstractButton*>(answer)->click();
        });
        thisRun.OnOptions();
        // Exactly one modal window opened during the call, and it was the Options window.
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Options"));
        // None is left open afterwards, whichever way it was closed.
        QVERIFY(!QApplication::activeModalWidget());

        // The main window, the settings store and the tooltip must all agree on the outcome.
        QCOMPARE(thisRun.m_conversionChoices, expected);
        QCOMPARE(RememberedConversionChoices(), expected);
        // The tooltip is the summary of the current choices, so it changes only when OK is
        // pressed.
        QCOMPARE(thisRun.toolTip(), ConversionChoicesSummary(expected));
        // The next run starts with them.
        CConverterDlg nextRun;
        // A fresh window loads the remembered choices when it is created.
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
        // One minute takes the singular.
        QTest::newRow("one minute")
            << ConversionChoices{true, 1, false}
            << "Visits: new after 1 minute idle; local time: standard time all year";
        // kMaxIdleMinutes is written with a thousands separator: 10,080, the minutes in a week (7
        // × 24 × 60).
        QTest::newRow("a week")
            << ConversionChoices{true, ConversionChoices::kMaxIdleMinutes, false}
            << "Visits: new after 10,080 minutes idle; local time: standard time all year";
        // Under the host-change rule the kept number is not mentioned.
        QTest::newRow("number kept under the host-change rule")
            << ConversionChoices{false, 90, true}
            << "Visits: new when the host changes; local time: with daylight saving";
        // Each choice away from its default adds a clause, in this fixed order; choices left at
        // their defaults add none.
        QTest::newRow("everything")
            << Everything()
            << "Visits: new after 45 minutes idle; local time: with daylight saving; log format: "
               "apache:%v %h %t \"%r\" %>s %b \"%{X-Forwarded-For}i\"; client address: "
               "X-Forwarded-For; site: example.com; period: 2024-03-01 to 2024-03-31; the visitor "
               "log is updated with new lines; country database: " TALLYVANE_TEST_DATA
               "/geo/test-country.mmdb";
        // A named format gives just its name, with no format string.
        QTest::newRow("a named format")
            << WithFormat(LogFormatChoice::VirtualHostCombined)
            << "Visits: new when the host changes; local time: standard time all year; log "
               "format: virtual-host combined";
    }
    void summary() {
        QFETCH(ConversionChoices, choices);
        QFETCH(QString, summary);
        QCOMPARE(ConversionChoicesSummary(choices), summary);
    }

    // OK keeps the window open on a choice that no conversion could follow, says why, and
    // puts the focus where it is corrected.
    void okRefusesWhatCannotBeFollowed_data() {
        QTest::addColumn<ConversionChoices>("choices");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("field");
        // A format string must begin with apache: or nginx:, naming the server whose directives
        // follow.
        ConversionChoices noPrefix = WithFormat(LogFormatChoice::FormatString, "%h %t \"%r\"");
        QTest::newRow("format string without its kind")
            << noPrefix
            << "Begin the format string with apache: or nginx: to say which server "
               "wrote it."
            << IDC_FORMAT_STRING;
        // The position counts within the part after the prefix: in "%h %Z", '%Z' begins at the
        // fourth character.
        QTest::newRow("unknown directive")
            << WithFormat(LogFormatChoice::FormatString, "apache:%h %Z")
            << "The format string cannot be read: unknown directive '%Z' at position 4."
            << IDC_FORMAT_STRING;
        // The default format with X-Forwarded-For on: “Combined” carries no such header.
        ConversionChoices forwardedCombined;
        forwardedCombined.bForwardedFor = true;
        QTest::newRow("X-Forwarded-For in the combined format")
            << forwardedCombined
            << "“Combined” logs no X-Forwarded-For header; to take the client address "
               "from it, give a format string that logs it (%{X-Forwarded-For}i or "
               "$http_x_forwarded_for)."
            << IDC_CLIENT_FORWARDED_FOR;
        // $http_x_forwarded_for satisfies the header rule, so the proxy list is the only fault
        // left.
        ConversionChoices badProxy =
            WithFormat(LogFormatChoice::FormatString, "nginx:$remote_addr $http_x_forwarded_for");
        badProxy.bForwardedFor = true;
        badProxy.strTrustedProxies = "10.0.0.0/8 proxy.example";
        QTest::newRow("a trusted proxy that is no address")
            << badProxy
            << "Trusted proxies are IP addresses and CIDR ranges (10.0.0.0/8, 2001:db8::/32), not "
               "“proxy.example”."
            << IDC_TRUSTED_PROXIES;
        // Common has no field naming a site.
        ConversionChoices siteOfCommon = WithFormat(LogFormatChoice::Common);
        siteOfCommon.bOneSite = true;
        siteOfCommon.strSite = "example.com";
        QTest::newRow("a site in a format without sites")
            << siteOfCommon
            << "“Common” names no site; to keep one site's lines, choose “Virtual-host "
               "combined”, “Virtual-host common”, “W3C extended” or a "
               "format string with %v, %V, $host or $server_name."
            << IDC_SITE_NAME;
        // W3C names sites, so the only fault is the empty site name.
        ConversionChoices noSiteName = WithFormat(LogFormatChoice::W3c);
        noSiteName.bOneSite = true;
        QTest::newRow("no site named")
            << noSiteName << "Name the site whose lines to keep." << IDC_SITE_NAME;
        ConversionChoices backwards;
        backwards.bPeriod = true;
        backwards.periodFrom = QDate(2024, 3, 5);
        backwards.periodTo = QDate(2024, 3, 1);
        QTest::newRow("a period that ends before it begins")
            << backwards << "The period's first day, 2024-03-05, is after its last, 2024-03-01."
            << IDC_PERIOD_FROM;
        ConversionChoices missingDatabase;
        // The sentence ends with the system's error text for the failed read.
        missingDatabase.strCountryDatabase = "/nonexistent/GeoLite2-Country.mmdb";
        QTest::newRow("a country database that is not there")
            << missingDatabase
            << "Cannot read the country database “/nonexistent/GeoLite2-Country.mmdb”: No "
               "such file or directory."
            << IDC_COUNTRY_DATABASE;
        ConversionChoices folderDatabase;
        folderDatabase.strCountryDatabase = TALLYVANE_TEST_DATA "/geo";
        QTest::newRow("a folder for a country database")
            << folderDatabase
            << "Cannot read the country database “" TALLYVANE_TEST_DATA "/geo”: Is a directory."
            << IDC_COUNTRY_DATABASE;
    }
    void okRefusesWhatCannotBeFollowed() {
        QFETCH(ConversionChoices, choices);
        QFETCH(QString, sentence);
        QFETCH(int, field);
        // Starts from the defaults, so only what ChooseInWindow sets differs.
        COptionsDlg dlg(kDefaults);
        dlg.Create();
        // Shown so that isVisible and the focus check refer to a window on screen.
        dlg.show();
        ChooseInWindow(dlg, choices);
        // With no callback, the answerer only records the message boxes raised during accept().
        ModalAnswerer answerer;
        // Calls accept() directly; the refusal has to come from within it.
        dlg.accept();
        // Exactly one message box, carrying exactly that sentence.
        QCOMPARE(answerer.Texts(), QStringList{sentence});
        QVERIFY(dlg.isVisible());
        // 0 is QDialog::Rejected: no accepted result was set.
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(dlg.focusWidget(), dlg.GetDlgItem(field));
        // Nothing was taken: the window still holds the choices it was given.
        QCOMPARE(ConversionChoicesSummary(dlg.Choices()), ConversionChoicesSummary(choices));
    }

    // Any file that can be read is taken: whether it is a database the windows that open it
    // say. An empty field leaves the usual places.
    void okTakesReadableCountryDatabase_data() {
        QTest::addColumn<QString>("database");
        // An empty field is accepted as it is and stands for the usual places.
        QTest::newRow("the usual places") << "";
        QTest::newRow("a database") << QString::fromStdString(kTestCountries);
        // An XML file passes: only whether the file can be read is checked here.
        QTest::newRow("a file that is no database") << TALLYVANE_TEST_DATA "/worked_example.xml";
    }
    void okTakesReadableCountryDatabase() {
        QFETCH(QString, database);
        COptionsDlg dlg(kDefaults);
        dlg.Create();
        dlg.show();
        TypeInto(dlg, IDC_COUNTRY_DATABASE, database);
        ModalAnswerer answerer;
        dlg.accept();
        // No message box at all on acceptance.
        QCOMPARE(answerer.Texts(), QStringList{});
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Choices().strCountryDatabase, database.toStdString());
    }

    // Browse... offers the databases first, from the folder of the file in the field, and puts
    // the file chosen there; a cancelled chooser leaves what was typed.
    void browseForCountryDatabase_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a file chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void browseForCountryDatabase() {
        QFETCH(bool, chosen);
        // Neither path has to exist: the chooser is replaced, and only the typed path's folder is
        // asked for.
        const QString typed = TestPath("GeoLite2-City.mmdb");
        const QString picked = TestPath("elsewhere/GeoLite2-Country.mmdb");
        COptionsDlg dlg(kDefaults);
        dlg.Create();
        TypeInto(dlg, IDC_COUNTRY_DATABASE, typed);
        QList<FileDialogRequest> requests;
        // Replaces the program-wide file chooser with a recorder; the handler returned is the one
        // to restore.
        const FileChooserHandler previous = SetFileChooserHandler(
            [&](QWidget*, const FileDialogRequest& request) -> std::optional<QStringList> {
                requests << request;
                // nullopt stands for a cancelled chooser.
                return chosen ? std::optional(QStringList{picked}) : std::nullopt;
            });
        Click(dlg, IDC_BROWSE_COUNTRY_DATABASE);
        // Restored before any check, since a failing QCOMPARE returns from the test at once and
        // would leave the recorder in place for later tests.
        SetFileChooserHandler(previous);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].mode, FileDialogMode::Open);
        // The database pattern comes first, so it is the one offered at first.
        QCOMPARE(requests[0].filter, QStringLiteral("MaxMind DB files (*.mmdb);;All files (*)"));
        // The chooser opens in the typed file's folder, not in the folder of the file it returns.
        QCOMPARE(requests[0].startFolder, TestFolder());
        QCOMPARE(ControlText(dlg, IDC_COUNTRY_DATABASE), chosen ? picked : typed);
    }

    // A settings file edited by hand cannot give the window a number it cannot show.
    void rememberedNumberOutOfRange_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        // Zero and kMaxIdleMinutes + 1 lie just outside the range the spin box accepts, so both
        // fall back to the default.
        QTest::newRow("zero") << QVariant(0) << ConversionChoices::kDefaultIdleMinutes;
        QTest::newRow("past a week") << QVariant(ConversionChoices::kMaxIdleMinutes + 1)
                                     << ConversionChoices::kDefaultIdleMinutes;
        QTest::newRow("not a number") << QVariant("soon") << ConversionChoices::kDefaultIdleMinutes;
        // A number stored as text is still read: "120" gives 120.
        QTest::newRow("in range") << QVariant("120") << 120;
    }
    void rememberedNumberOutOfRange() {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        // Writes the raw value under the key from which RememberedConversionChoices reads the
        // minutes.
        Remember(QStringLiteral("options/idleMinutes"), stored);
        QCOMPARE(RememberedConversionChoices().nIdleMinutes, expected);
    }

    // The visit rule chosen reaches the conversion: the same log gives fewer visits under an
    // idle rule, and nothing changes the rule of a conversion once it has started.
    void conversionFollowsVisitRule_data() {
        QTest::addColumn<ConversionChoices>("atStart");
        QTest::addColumn<QString>("visits");
        // Worked example: the hosts go A, B, A, so every line changes host and makes 3 visits.
        QTest::newRow("host change") << kDefaults << "3";
        // A's lines are 10 minutes apart, within a 10-minute idle rule, so A's second line joins
        // its first visit: 2 visits.
        QTest::newRow("10 minutes idle") << ConversionChoices{true, 10, false} << "2";
        // 10 minutes is past a 4-minute idle rule, so A starts a new visit: 3 visits.
        QTest::newRow("4 minutes idle") << ConversionChoices{true, 4, false} << "3";
    }
    void conversionFollowsVisitRule() {
        QFETCH(ConversionChoices, atStart);
        QFETCH(QString, visits);
        const QString log = WriteTestFile("access.log", kInterleavedLog);
        const QString output = TestPath("visitors.xml");
        // Set on the main window directly, without going through Options.
        Dlg().m_conversionChoices = atStart;
        // Held at the first line, so that the choices surely change while the conversion runs.
        ConversionGate gate(Dlg());
        ModalAnswerer answerer;
        TypeInto(Dlg(), IDC_SOURCE_LOG, log);
        TypeInto(Dlg(), IDC_OUTPUT_XML, output);
        Click(Dlg(), IDC_CONVERT);
        // Waits until the conversion is held at the gate before changing the choices.
        QTRY_VERIFY(gate.Reached());
        // Chosen while the conversion runs: for the next one.
        Dlg().m_conversionChoices = ConversionChoices{!atStart.bIdleRule, 10, false};
        gate.Open();
        // Allows up to 20 seconds for the conversion to finish.
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{"Apache Log Converted to XML!"});
        // The count follows atStart. The host-change row, switched to a 10-minute idle rule while
        // it runs, still counts 3, not 2.
        QCOMPARE(TotalVisits(output), visits);
    }

    // The format and the lines chosen reach the conversion, and the completion box says what
    // came of them: the format detected, the lines left out, the sites, the format the lines
    // look like when the default one reads none.
    void conversionReadsAsChosen_data() {
        QTest::addColumn<ConversionChoices>("choices");
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("visits");
        QTest::addColumn<QString>("firstHost");
        QTest::addColumn<QStringList>("notes");
        const QByteArray vhostLog = kVirtualHostLog.toByteArray();
        ConversionChoices oneSite = WithFormat(LogFormatChoice::VirtualHostCombined);
        oneSite.bOneSite = true;
        oneSite.strSite = "A.example";
        // Site names match without regard to case: “A.example” keeps both a.example lines, from
        // two hosts and so two visits, and leaves out b.example's one line.
        QTest::newRow("one site")
            << oneSite << vhostLog << "2"
            << "10.0.0.1"
            << QStringList{"Lines were read in the format \u201CVirtual-host combined\u201D.",
                           "Only the lines of the site \u201CA.example\u201D were kept.",
                           "1 line of sites other than \u201CA.example\u201D was left out."};
        // Detection reads all three lines as vhost_combined, one visit each since every host
        // differs.
        QTest::newRow("detected")
            << WithFormat(LogFormatChoice::Detect) << vhostLog << "3"
            << "10.0.0.1"
            << QStringList{"The lines were read as vhost_combined, detected from the first 3 "
                           "lines.",
                           "Sites: a.example (2 lines), b.example (1 line). To convert one of "
                           "them alone, name it in Options."};
        // The default format reads none of these lines: 0 visits and no visitor element, hence an
        // empty first host.
        QTest::newRow("advised")
            << kDefaults << vhostLog << "0"
            << ""
            << QStringList{"These lines look like vhost_combined; choose \u201CVirtual-host "
                           "combined\u201D as the log format in Options."};
        ConversionChoices period;
        period.bPeriod = true;
        period.periodFrom = period.periodTo = QDate(2000, 10, 20);
        QTest::newRow("period") << period
                                << kInterleavedLog.toByteArray() +
                                       kInterleavedLog.toByteArray()
                                           .replace("10/Oct", "20/Oct")
                                           .replace("10.0.0.1", "10.0.0.3")
                                << "3"
                                << "10.0.0.3"
                                << QStringList{
                                       "Only the lines from 2000-10-20 to 2000-10-20 were kept.",
                                       "3 lines outside the period were left out."};
        ConversionChoices forwarded = WithFormat(LogFormatChoice::FormatString,
                                                 "apache:%h %t \"%r\" %>s \"%{X-Forwarded-For}i\"");
        forwarded.bForwardedFor = true;
        forwarded.strTrustedProxies = "10.0.0.0/8";
        QTest::newRow("X-Forwarded-For")
            << forwarded << kProxiedLog.toByteArray() << "1"
            << "203.0.113.5"
            << QStringList{"Client addresses were taken from X-Forwarded-For, past the trusted "
                           "proxies 10.0.0.0/8."};
    }
    void conversionReadsAsChosen() {
        QFETCH(ConversionChoices, choices);
        QFETCH(QByteArray, log);
        QFETCH(QString, visits);
        QFETCH(QString, firstHost);
        QFETCH(QStringList, notes);
        const QString output = TestPath("visitors.xml");
        Dlg().m_conversionChoices = choices;
        ModalAnswerer answerer;
        TypeInto(Dlg(), IDC_SOURCE_LOG, WriteTestFile("access.log", log));
        TypeInto(Dlg(), IDC_OUTPUT_XML, output);
        Click(Dlg(), IDC_CONVERT);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        // Exactly one box: the completion message.
        QCOMPARE(answerer.Texts(), QStringList{"Apache Log Converted to XML!"});
        QCOMPARE(TotalVisits(output), visits);
        QCOMPARE(FirstHost(output), firstHost);
        // Each expected note must be a whole line of the informative text; other lines may appear
        // beside them.
        for (const QString& note : notes)
            QVERIFY2(answerer.seen[0].informativeText.split(QLatin1Char('\n')).contains(note),
                     qPrintable(answerer.seen[0].informativeText));
    }

    // With the update chosen, a second Convert reads only the lines added since the first; a
    // visitor log that keeps no position is refused and left as it was.
    void updateGoesOnFromVisitorLog() {
        const QString log =
            WriteTestFile("access.log", kInterleavedLog.first(kInterleavedLog.indexOf('\n') + 1));
        const QString output = TestPath("visitors.xml");
        ConversionChoices update;
        update.bUpdate = true;
        Dlg().m_conversionChoices = update;
        TypeInto(Dlg(), IDC_SOURCE_LOG, log);
        TypeInto(Dlg(), IDC_OUTPUT_XML, output);
        // Runs one conversion and returns every window seen during it.
        const auto convert = [&] {
            ModalAnswerer answerer;
            Click(Dlg(), IDC_CONVERT);
            QTest::qWaitFor([&] { return !Dlg().IsConverting(); }, 20000);
            return answerer.seen;
        };
        // The first run starts the visitor log and records where reading stopped.
        QList<SeenWindow> seen = convert();
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen[0].informativeText.contains(
                     "The visitor log was started with 1 new line; it keeps where the reading "
                     "stopped, so that the next update reads only what follows."),
                 qPrintable(seen[0].informativeText));
        // Rewritten with all three lines; its first 67 bytes are the same as before.
        WriteTestFile("access.log", kInterleavedLog);
        seen = convert();
        QCOMPARE(seen.size(), 1);
        // Reading resumes at byte 67, the length of the first line, so only the two later lines
        // are new.
        QVERIFY2(seen[0].informativeText.contains(
                     QStringLiteral("The visitor log was updated with 2 new lines, read from "
                                    "byte 67 of \u201C%1\u201D on.")
                         .arg(log)),
                 qPrintable(seen[0].informativeText));
        // Three visits in all, since the host changes on each line under the default visit rule.
        QCOMPARE(TotalVisits(output), QStringLiteral("3"));

        // A visitor log converted without the update keeps no position.
        Dlg().m_conversionChoices = kDefaults;
        // A plain conversion rewrites the visitor log without a position.
        QCOMPARE(convert().size(), 1);
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Keeps its bytes to show later that the refused update wrote nothing.
        const QByteArray plain = file.readAll();
        file.close();
        Dlg().m_conversionChoices = update;
        seen = convert();
        QCOMPARE(seen.size(), 1);
        // The refusal appears in the box's main text, not in its informative text.
        QVERIFY2(seen[0].text.contains(QStringLiteral("holds no reading position")),
                 qPrintable(seen[0].text));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), plain);
    }

    // Detection reads the first log once before the conversion; a named pipe cannot be read
    // twice, so the user is told to choose its format.
    void detectionRefusesNamedPipe() {
        const QString pipe = TestPath("access.pipe");
        // mkfifo returns 0 on success; 0600 lets only the owner read and write the pipe.
        QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
        // Detect needs a read of the log before the conversion reads it again.
        Dlg().m_conversionChoices = WithFormat(LogFormatChoice::Detect);
        ModalAnswerer answerer;
        TypeInto(Dlg(), IDC_SOURCE_LOG, pipe);
        TypeInto(Dlg(), IDC_OUTPUT_XML, TestPath("visitors.xml"));
        Click(Dlg(), IDC_CONVERT);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts().size(), 1);
        QVERIFY2(answerer.Texts()[0].contains(QStringLiteral("named pipe, which is read once "
                                                             "only; choose its format in Options")),
                 qPrintable(answerer.Texts()[0]));
        // No output file is created when the conversion is refused.
        QVERIFY(!QFile::exists(TestPath("visitors.xml")));
    }
};

QTEST_MAIN(OptionsTest)
#include "OptionsTest.moc"
