#pragma once

#include <QDate>

#include <string>

#include "app/options/ConversionChoices.h"
#include "dialogkit/Dialog.h"

// The Options window (template 103): the visit rule, the kind of local time, the log format, the
// client address, the site, the period and the country database. OK takes the choices shown once a
// conversion can follow them; Cancel, Escape and the close box leave them as they were.
class COptionsDlg : public CDialog {
    Q_OBJECT
public:
    explicit COptionsDlg(const ConversionChoices& choices, QWidget* pParent = nullptr);

    // The choices as the window holds them: those given, or those taken by OK.
    ConversionChoices Choices() const;

    // Keeps the window open, with the field to correct chosen, while a choice cannot be followed.
    void accept() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void PairRadioButtons();
    // Each field is usable only while the choice it belongs to is made.
    void EnableFieldsWithChoices();
    // Puts the chosen file in the country database field; a cancelled chooser leaves the field.
    void OnBrowseCountryDatabase();
    // Says why OK keeps the window open, with the field to correct chosen.
    void Refuse(int nFieldID, const QString& sentence);

    // Places in the radio groups and the list, the first being the default.
    int m_nVisitRule;
    int m_nIdleMinutes;
    int m_nLocalTime;
    int m_nLogFormat;
    std::string m_strFormatString;
    int m_nClientAddress;
    std::string m_strTrustedProxies;
    int m_nSite;
    std::string m_strSite;
    int m_nPeriod;
    QDate m_periodFrom;
    QDate m_periodTo;
    bool m_bUpdate;
    std::string m_strCountryDatabase;
    // Whether the dates came with the choices, rather than today's shown in their place.
    bool m_bDatesGiven;
};
