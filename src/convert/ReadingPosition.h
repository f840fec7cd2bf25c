#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the reading of the access logs stopped, for convert --update to go on from there. It is
// kept inside the visitor log as a processing instruction at the end of dataroot, which readers
// of visitors and visits pass over: the position can never drift from the visitors it belongs
// to, as a file beside it could.
struct ReadingPosition {
    // The last log read that had content, known by its first lines rather than its name, which
    // rotation changes: the hash of its first identityBytes decompressed bytes (whole lines,
    // their ends included).
    std::string logIdentity;
    std::int64_t identityBytes = 0;
    // Its first line (the start of it), by which the user knows it when it cannot be found.
    std::string firstLine;
    // The first byte of its decompressed content not yet read, and the hash of the line that
    // ends there, which must still be there when the reading goes on.
    std::int64_t offset = 0;
    std::string lastLineHash;
    // The lines before offset, so that lines after it are numbered as in the log; -1 where
    // unknown, and an update then reads up to the position line by line.
    std::int64_t lines = -1;
    // The host of the last line that counted: the host-change rule compares the next one with it.
    std::optional<std::string> previousHost;
    // Under the idle rule, each visitor's last readable instant, in visitor order; kNoInstant
    // where it had none.
    static constexpr std::int64_t kNoInstant = INT64_MIN;
    std::vector<std::int64_t> lastInstants;
    // The options that shape the visitor log, in words: an update must not mix two visit rules or
    // two formats in one file.
    std::string options;
};

// The processing instruction's target: <?tallyvane-position ...?>.
inline constexpr std::string_view kPositionTarget = "tallyvane-position";

// The instruction's value: key="value" pairs whose values are percent-encoded, so that no text
// (a host, a format string) can end the instruction or break the file.
std::string PositionInstructionValue(const ReadingPosition& position);
// Nothing when the value is not one that PositionInstructionValue wrote.
std::optional<ReadingPosition> ReadPositionInstructionValue(std::string_view value);
