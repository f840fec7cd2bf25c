/*
 * An IConvertOwner test double that records every callback, in order, as a string in calls, so a
 * test can compare the whole sequence of progress, totals, save and completion calls. The public
 * fields set its answers. localTime is returned by IsLocalTime. savePath is the output path,
 * /dev/null by default. beforeSave is a hook run when the output path is asked for.
 * stopAfterChecks sets when IsStopRequested starts saying yes. Skipped lines go to rejected
 * instead of calls.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/LogConverter.h"

// An owner that writes down every call and the outcome of the save.
class RecordingOwner : public IConvertOwner {
public:
    void SetProgressRange(std::int64_t n) override {
        calls.push_back("range " + std::to_string(n));
    }
    void SetProgressPos(std::int64_t p) override { calls.push_back("pos " + std::to_string(p)); }
    void ShowTotals(const std::string& v, const std::string& p, const std::string& k) override {
        calls.push_back("totals " + v + " " + p + " " + k);
    }
    std::optional<std::string> OutputPath() override {
        calls.push_back("output path");
        // The hook runs after "output path" is recorded and before the path is returned, so a test
        // can change things just before the save.
        if (beforeSave)
            beforeSave();
        return savePath;
    }
    void CompleteConversion(const SaveOutcome& o) override {
        calls.push_back("complete");
        outcome = o;
    }
    bool IsLocalTime() const override { return localTime; }
    // Every check counts; with stopAfterChecks 2, checks 1 and 2 return false and check 3 returns
    // true. stopChecks is mutable because this method is const.
    bool IsStopRequested() const override { return ++stopChecks > stopAfterChecks; }
    void ListSkippedLine(std::size_t log, std::int64_t lineNumber, SkipReason reason,
                         std::string_view line, std::string_view detail) override {
        // Only the first 20 characters of the line are kept, and ReasonText renders the reason
        // together with its detail.
        rejected.push_back(std::to_string(log) + ":" + std::to_string(lineNumber) + " " +
                           ReasonText(reason, detail) + " " + std::string(line.substr(0, 20)));
    }

    std::vector<std::string> calls;
    std::vector<std::string> rejected; // "log:number reason start-of-line", the log from 0
    bool localTime = false;
    std::optional<std::string> savePath = "/dev/null"; // nothing: leave the document unsaved
    std::function<void()> beforeSave;
    std::optional<SaveOutcome> outcome;
    mutable int stopChecks = 0;
    // The default is high enough that no ordinary test ever sees a stop request.
    int stopAfterChecks = 1 << 30;
};
