#pragma once

#include <atomic>
#include <memory>

#include "app/dialog/ConverterDlg.h"

// Holds a dialog's conversion at a checkpoint (before its first line, or before its completion
// step) until the test opens it or the conversion is asked to stop, so that a test can act while
// a conversion surely runs. The held state is shared with the worker, which may outlive this.
class ConversionGate {
public:
    explicit ConversionGate(CConverterDlg& dlg,
                            CConversionJob::Checkpoint at = CConversionJob::Checkpoint::Reading);
    bool Reached() const { return m_state->reached; }
    void Open() { m_state->open = true; }

private:
    struct State {
        std::atomic<bool> reached{false};
        std::atomic<bool> open{false};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
