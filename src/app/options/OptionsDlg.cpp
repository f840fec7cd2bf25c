#include "app/options/OptionsDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QSpinBox>

#include <utility>

#include "DialogTemplates.h"
#include "Resource.h"
#include "dialogkit/DataExchange.h"

COptionsDlg::COptionsDlg(const ConversionChoices& choices, QWidget* pParent)
    : CDialog(kOptionsDialogTemplate, pParent), m_nVisitRule(choices.bIdleRule ? 1 : 0),
      m_nIdleMinutes(choices.nIdleMinutes), m_nLocalTime(choices.bDaylightSaving ? 1 : 0) {}

ConversionChoices COptionsDlg::Choices() const {
    return {m_nVisitRule == 1, m_nIdleMinutes, m_nLocalTime == 1};
}

void COptionsDlg::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, {IDC_VISIT_HOST_CHANGE, IDC_VISIT_IDLE}, m_nVisitRule);
    DDX_Text(dx, IDC_IDLE_MINUTES, m_nIdleMinutes);
    DDX_Radio(dx, {IDC_LOCAL_STANDARD, IDC_LOCAL_DAYLIGHT_SAVING}, m_nLocalTime);
}

bool COptionsDlg::OnInitDialog() {
    // Both pairs of radio buttons sit side by side in one window; each pair needs a group of
    // its own to exclude only its partner.
    for (const auto& [nFirst, nSecond] :
         {std::pair{IDC_VISIT_HOST_CHANGE, IDC_VISIT_IDLE},
          std::pair{IDC_LOCAL_STANDARD, IDC_LOCAL_DAYLIGHT_SAVING}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(qobject_cast<QAbstractButton*>(GetDlgItem(nFirst)));
        group->addButton(qobject_cast<QAbstractButton*>(GetDlgItem(nSecond)));
    }
    auto* minutes = qobject_cast<QSpinBox*>(GetDlgItem(IDC_IDLE_MINUTES));
    minutes->setRange(ConversionChoices::kMinIdleMinutes, ConversionChoices::kMaxIdleMinutes);
    // The number only means something under the idle rule.
    auto* idleRule = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_VISIT_IDLE));
    connect(idleRule, &QAbstractButton::toggled, minutes, &QWidget::setEnabled);
    qobject_cast<QLabel*>(GetDlgItem(IDC_LOCAL_TIME_NOTE))->setWordWrap(true);

    CDialog::OnInitDialog();
    minutes->setEnabled(idleRule->isChecked());
    return true;
}

void COptionsDlg::accept() {
    UpdateData(true);
    CDialog::accept();
}
