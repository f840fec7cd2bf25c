#pragma once

#include "app/options/ConversionChoices.h"
#include "dialogkit/Dialog.h"

// The Options window (template 103): the visit rule and the kind of local time. OK takes the
// choices shown; Cancel, Escape and the close box leave them as they were.
class COptionsDlg : public CDialog {
    Q_OBJECT
public:
    explicit COptionsDlg(const ConversionChoices& choices, QWidget* pParent = nullptr);

    // The choices as the window holds them: those given, or those taken by OK.
    ConversionChoices Choices() const;

    void accept() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;

private:
    // Places in the radio groups: 0 the host-change rule or standard time, 1 the other.
    int m_nVisitRule;
    int m_nIdleMinutes;
    int m_nLocalTime;
};
