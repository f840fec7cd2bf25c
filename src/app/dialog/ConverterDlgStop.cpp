// Closing the window while a conversion runs: the question whether to stop it, which the
// conversion's end withdraws, and what a stop leaves behind.

#include <QScopeGuard>

#include "app/dialog/ConverterDlg.h"
#include "dialogkit/MessageBox.h"

void CConverterDlg::done(int result) {
    if (m_bBusy) {
        // At its save the conversion is past stopping, and its end is shown next; a question
        // already open is not asked twice.
        if (m_bCompleting || m_pStopQuestion)
            return;
        // Escape may have been meant for something else; an hour's conversion is not thrown
        // away on a single key.
        switch (AskToStopConversion()) {
        case StopAnswer::Continue:
            return;
        case StopAnswer::StopConversion:
            ShowConversionStopped();
            return;
        case StopAnswer::StopAndQuit:
            break;
        }
    }
    m_job.Stop();
    m_analysis.Stop();
    CDialog::done(result);
}

CConverterDlg::StopAnswer CConverterDlg::AskToStopConversion() {
    CQuestionBox question(this, QStringLiteral("A conversion is running. Stop it?"),
                          QStringLiteral("A stopped conversion writes nothing."),
                          {QStringLiteral("Stop Conversion"), QStringLiteral("Stop and Quit"),
                           QStringLiteral("Continue")});
    m_pStopQuestion = &question;
    const auto forget = qScopeGuard([this] { m_pStopQuestion = nullptr; });
    // Stopped as the answer is given: the worker's call to begin its save may be waiting behind
    // the click, and must find the stop.
    const std::optional<int> answer = question.Ask([this](int chosen) {
        if (static_cast<StopAnswer>(chosen) != StopAnswer::Continue)
            m_job.Stop();
    });
    return answer ? static_cast<StopAnswer>(*answer) : StopAnswer::Continue;
}

void CConverterDlg::WithdrawStopQuestion() {
    if (m_pStopQuestion)
        m_pStopQuestion->Withdraw();
}

void CConverterDlg::ShowConversionStopped() {
    ApplyProgressRange(100);
    ApplyProgressPos(0);
    ShowMessageBox(this, QStringLiteral("The conversion was stopped; nothing was written."));
}
