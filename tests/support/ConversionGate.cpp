/*
 * Installs a callback on the dialog's job that holds its worker at one chosen checkpoint.
 */
#include "ConversionGate.h"

#include <chrono>
#include <thread>

ConversionGate::ConversionGate(CConverterDlg& dlg, CConversionJob::Checkpoint at) {
    // The lambda holds its own copy of the shared state pointer, so the worker may outlive this
    // gate.
    dlg.m_job.SetGate([state = m_state, &job = dlg.m_job, at](CConversionJob::Checkpoint reached) {
        if (reached != at)
            return;
        state->reached = true;
        while (!state->open && !job.IsStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}
