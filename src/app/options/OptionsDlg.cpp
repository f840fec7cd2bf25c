/*
 * Keeps the Options window's choices in members that mirror its controls. The constructor spreads
 * a ConversionChoices over them, DoDataExchange moves them to and from the controls, and Choices
 * gathers them back. OnInitDialog fills the list and placeholders and pairs the radio buttons. It
 * then ties the toggles and the format list to EnableFieldsWithChoices. On OK, accept reads the
 * controls and asks ToConvertOptions and CountryDatabaseProblem whether the choices can stand. It
 * either closes the window or refuses, with the field to correct focused.
 */
#include "app/options/OptionsDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <array>
#include <variant>

#include "DialogTemplates.h"
#include "Resource.h"
#include "app/options/ConversionSetup.h"
#include "app/options/CountryDatabaseField.h"
#include "dialogkit/DataExchange.h"
#include "dialogkit/FileChooser.h"
#include "dialogkit/MessageBox.h"

namespace {

// A period never chosen is offered as today, which is where most periods end.
QDate ShownDate(const QDate& date) {
    return date.isValid() ? date : QDate::currentDate();
}

// Names the control that Refuse focuses for each field a ChoiceProblem can blame; a value outside
// the listed cases falls past the switch to the log format list.
int FieldControl(ChoiceProblem::Field field) {
    switch (field) {
    case ChoiceProblem::Field::FormatString:
        return IDC_FORMAT_STRING;
    case ChoiceProblem::Field::TrustedProxies:
        return IDC_TRUSTED_PROXIES;
    case ChoiceProblem::Field::ClientAddress:
        return IDC_CLIENT_FORWARDED_FOR;
    case ChoiceProblem::Field::Site:
        return IDC_SITE_NAME;
    case ChoiceProblem::Field::Period:
        return IDC_PERIOD_FROM;
    }
    return IDC_LOG_FORMAT;
}

} // namespace

// Each radio pair's place is 0 for its first button and 1 for its second, and the log format's
// place is the enum's value, which is also the list's index. Invalid dates are shown as today;
// m_bDatesGiven holds only when both came valid.
COptionsDlg::COptionsDlg(const ConversionChoices& choices, QWidget* pParent)
    : CDialog(kOptionsDialogTemplate, pParent), m_nVisitRule(choices.bIdleRule ? 1 : 0),
      m_nIdleMinutes(choices.nIdleMinutes), m_nLocalTime(choices.bDaylightSaving ? 1 : 0),
      m_nLogFormat(static_cast<int>(choices.logFormat)), m_strFormatString(choices.strFormatString),
      m_nClientAddress(choices.bForwardedFor ? 1 : 0),
      m_strTrustedProxies(choices.strTrustedProxies), m_nSite(choices.bOneSite ? 1 : 0),
      m_strSite(choices.strSite), m_nPeriod(choices.bPeriod ? 1 : 0),
      m_periodFrom(ShownDate(choices.periodFrom)), m_periodTo(ShownDate(choices.periodTo)),
      m_bUpdate(choices.bUpdate), m_strCountryDatabase(choices.strCountryDatabase),
      m_bDatesGiven(choices.periodFrom.isValid() && choices.periodTo.isValid()) {}

ConversionChoices COptionsDlg::Choices() const {
    ConversionChoices choices;
    choices.bIdleRule = m_nVisitRule == 1;
    choices.nIdleMinutes = m_nIdleMinutes;
    choices.bDaylightSaving = m_nLocalTime == 1;
    choices.logFormat = static_cast<LogFormatChoice>(m_nLogFormat);
    choices.strFormatString = m_strFormatString;
    choices.bForwardedFor = m_nClientAddress == 1;
    choices.strTrustedProxies = m_strTrustedProxies;
    choices.bOneSite = m_nSite == 1;
    choices.strSite = m_strSite;
    choices.bPeriod = m_nPeriod == 1;
    // Today's date, shown in fields never used, is no choice the user made.
    if (choices.bPeriod || m_bDatesGiven) {
        choices.periodFrom = m_periodFrom;
        choices.periodTo = m_periodTo;
    }
    choices.bUpdate = m_bUpdate;
    choices.strCountryDatabase = m_strCountryDatabase;
    return choices;
}

void COptionsDlg::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    // Each DDX_Radio lists its pair so that the first button is place 0, which matches the tests
    // against 1 in Choices and the constructor.
    DDX_Radio(dx, {IDC_VISIT_HOST_CHANGE, IDC_VISIT_IDLE}, m_nVisitRule);
    DDX_Text(dx, IDC_IDLE_MINUTES, m_nIdleMinutes);
    DDX_Radio(dx, {IDC_LOCAL_STANDARD, IDC_LOCAL_DAYLIGHT_SAVING}, m_nLocalTime);
    DDX_Radio(dx, {IDC_SITE_ALL, IDC_SITE_ONE}, m_nSite);
    DDX_Text(dx, IDC_SITE_NAME, m_strSite);
    DDX_CBIndex(dx, IDC_LOG_FORMAT, m_nLogFormat);
    DDX_Text(dx, IDC_FORMAT_STRING, m_strFormatString);
    DDX_Radio(dx, {IDC_CLIENT_CONNECTION, IDC_CLIENT_FORWARDED_FOR}, m_nClientAddress);
    DDX_Text(dx, IDC_TRUSTED_PROXIES, m_strTrustedProxies);
    DDX_Radio(dx, {IDC_PERIOD_ALL, IDC_PERIOD_SOME}, m_nPeriod);
    DDX_DateTimeCtrl(dx, IDC_PERIOD_FROM, m_periodFrom);
    DDX_DateTimeCtrl(dx, IDC_PERIOD_TO, m_periodTo);
    DDX_Check(dx, IDC_UPDATE_VISITOR_LOG, m_bUpdate);
    DDX_Text(dx, IDC_COUNTRY_DATABASE, m_strCountryDatabase);
}

void COptionsDlg::PairRadioButtons() {
    // The pairs of radio buttons share one window; each pair needs a group of its own to
    // exclude only its partner.
    for (const auto& [nFirst, nSecond] :
         {std::pair{IDC_VISIT_HOST_CHANGE, IDC_VISIT_IDLE},
          std::pair{IDC_LOCAL_STANDARD, IDC_LOCAL_DAYLIGHT_SAVING},
          std::pair{IDC_SITE_ALL, IDC_SITE_ONE},
          std::pair{IDC_CLIENT_CONNECTION, IDC_CLIENT_FORWARDED_FOR},
          std::pair{IDC_PERIOD_ALL, IDC_PERIOD_SOME}}) {
        // Parented to the dialog, which owns and deletes the group; a QButtonGroup is exclusive by
        // default.
        auto* group = new QButtonGroup(this);
        group->addButton(qobject_cast<QAbstractButton*>(GetDlgItem(nFirst)));
        group->addButton(qobject_cast<QAbstractButton*>(GetDlgItem(nSecond)));
    }
}

void COptionsDlg::EnableFieldsWithChoices() {
    const auto isChecked = [this](int nID) {
        return qobject_cast<QAbstractButton*>(GetDlgItem(nID))->isChecked();
    };
    GetDlgItem(IDC_IDLE_MINUTES)->setEnabled(isChecked(IDC_VISIT_IDLE));
    GetDlgItem(IDC_SITE_NAME)->setEnabled(isChecked(IDC_SITE_ONE));
    GetDlgItem(IDC_TRUSTED_PROXIES)->setEnabled(isChecked(IDC_CLIENT_FORWARDED_FOR));
    GetDlgItem(IDC_PERIOD_FROM)->setEnabled(isChecked(IDC_PERIOD_SOME));
    GetDlgItem(IDC_PERIOD_TO)->setEnabled(isChecked(IDC_PERIOD_SOME));
    // Enabled only while the list's index is FormatString's, 6, which holds because OnInitDialog
    // adds the labels in the enum's order.
    GetDlgItem(IDC_FORMAT_STRING)
        ->setEnabled(qobject_cast<QComboBox*>(GetDlgItem(IDC_LOG_FORMAT))->currentIndex() ==
                     static_cast<int>(LogFormatChoice::FormatString));
}

bool COptionsDlg::OnInitDialog() {
    PairRadioButtons();
    auto* minutes = qobject_cast<QSpinBox*>(GetDlgItem(IDC_IDLE_MINUTES));
    minutes->setRange(ConversionChoices::kMinIdleMinutes, ConversionChoices::kMaxIdleMinutes);
    auto* formats = qobject_cast<QComboBox*>(GetDlgItem(IDC_LOG_FORMAT));
    // Item i is the label of LogFormatChoice i, so the combo box index, m_nLogFormat and the enum
    // stay one number.
    for (int i = 0; i < kLogFormatChoices; ++i)
        formats->addItem(LogFormatLabel(static_cast<LogFormatChoice>(i)));
    auto* formatString = qobject_cast<QLineEdit*>(GetDlgItem(IDC_FORMAT_STRING));
    formatString->setPlaceholderText(QStringLiteral("e.g. apache:%h %l %u %t \"%r\" %>s %b"));
    formatString->setToolTip(
        QStringLiteral("apache: and the LogFormat string of the server's configuration, or nginx: "
                       "and its log_format string, as the command line's --log-format takes it"));
    qobject_cast<QLineEdit*>(GetDlgItem(IDC_TRUSTED_PROXIES))
        ->setPlaceholderText(QStringLiteral("none; e.g. 10.0.0.0/8, 2001:db8::/32"));
    qobject_cast<QLineEdit*>(GetDlgItem(IDC_COUNTRY_DATABASE))
        ->setPlaceholderText(UsualCountryDatabasePlacesText());
    qobject_cast<QLabel*>(GetDlgItem(IDC_LOCAL_TIME_NOTE))->setWordWrap(true);

    CDialog::OnInitDialog();
    // Connected after the base initialization. toggled and currentIndexChanged fire only on a
    // change, so the call at the end sets the fields for the values the window opens with.
    for (const int nID : {IDC_VISIT_IDLE, IDC_SITE_ONE, IDC_CLIENT_FORWARDED_FOR, IDC_PERIOD_SOME})
        connect(qobject_cast<QAbstractButton*>(GetDlgItem(nID)), &QAbstractButton::toggled, this,
                &COptionsDlg::EnableFieldsWithChoices);
    connect(formats, &QComboBox::currentIndexChanged, this, &COptionsDlg::EnableFieldsWithChoices);
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(IDC_BROWSE_COUNTRY_DATABASE)),
            &QAbstractButton::clicked, this, &COptionsDlg::OnBrowseCountryDatabase);
    EnableFieldsWithChoices();
    return true;
}

void COptionsDlg::OnBrowseCountryDatabase() {
    auto* field = qobject_cast<QLineEdit*>(GetDlgItem(IDC_COUNTRY_DATABASE));
    // A system file dialog may move the process's current directory while the user browses;
    // the main window's relative paths must keep meaning what they meant.
    const QString savedDirectory = QDir::currentPath();
    const std::optional<QString> chosen =
        ChooseFile(this, CountryDatabaseRequest(field->text().toStdString()));
    // Restored when the chooser is cancelled as well as when a file is chosen.
    QDir::setCurrent(savedDirectory);
    if (chosen)
        field->setText(*chosen);
}

void COptionsDlg::Refuse(int nFieldID, const QString& sentence) {
    // The message comes first; then the field takes focus and, if it is a line edit, its whole
    // text is selected so that typing replaces it.
    ShowMessageBox(this, sentence);
    QWidget* field = GetDlgItem(nFieldID);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void COptionsDlg::accept() {
    // Copies the controls into the members first, so that Choices sees what is shown.
    UpdateData(true);
    const auto setup = ToConvertOptions(Choices());
    // A ChoiceProblem in the variant means the conversion cannot follow the choices; its field
    // picks the control to focus.
    if (const ChoiceProblem* problem = std::get_if<ChoiceProblem>(&setup)) {
        Refuse(FieldControl(problem->field), problem->sentence);
        return;
    }
    // Checked here rather than with the conversion's choices: a database gone later must not
    // stop a conversion, which never reads it.
    if (const std::optional<QString> problem = CountryDatabaseProblem(m_strCountryDatabase)) {
        Refuse(IDC_COUNTRY_DATABASE, *problem);
        return;
    }
    // Reached only when both checks pass; only then does the window close with the new choices.
    CDialog::accept();
}
