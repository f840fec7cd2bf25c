#pragma once

#include <functional>
#include <string>
#include <vector>

#include "convert/LogConverter.h"

// An owner that writes down every call, and saves the document when told a path.
class RecordingOwner : public IConvertOwner {
public:
    void SetProgressRange(std::int64_t n) override { calls.push_back("range " + std::to_string(n)); }
    void SetProgressPos(std::int64_t p) override { calls.push_back("pos " + std::to_string(p)); }
    void ShowTotals(const std::string& v, const std::string& p, const std::string& k) override {
        calls.push_back("totals " + v + " " + p + " " + k);
    }
    void CompleteConversion() override {
        calls.push_back("complete");
        if (beforeSave)
            beforeSave();
        if (converter && !savePath.empty())
            converter->SaveVisitorLog(savePath);
    }
    bool IsLocalTime() const override { return localTime; }
    bool IsStopRequested() const override { return ++stopChecks > stopAfterChecks; }

    std::vector<std::string> calls;
    bool localTime = false;
    std::string savePath;
    std::function<void()> beforeSave;
    CLogConverter* converter = nullptr;
    mutable int stopChecks = 0;
    int stopAfterChecks = 1 << 30;
};
