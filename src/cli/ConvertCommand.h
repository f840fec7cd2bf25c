#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/LineSelectionArguments.h"
#include "convert/LogConverter.h"

namespace CLI {
class Option;
} // namespace CLI

// What one convert command line asks for.
struct ConvertRequest {
    std::vector<std::string> accessLogs; // read in this order, as one log
    std::string visitorLog;
    std::optional<std::string> rejectsPath;
    ConvertOptions options;
    bool detectFormat = false; // --log-format auto
    bool localTime = false;
    bool quiet = false;
    bool force = false;
    bool update = false; // --update: go on from the visitor log's reading position
};

// The convert command: its options as the command line gives them, and the conversion they ask
// for.
class CConvertCommand final : public CCliCommand {
public:
    explicit CConvertCommand(CLI::App& app);

    int Run() override;
    std::string OutOfMemoryText() const override;

private:
    // Fills m_request from the parsed options; the usage error, if any.
    std::optional<std::string> ReadRequest();

    CLI::Option* m_localTimeOption = nullptr;
    CLI::Option* m_idleOption = nullptr;
    CLI::Option* m_rejectsOption = nullptr;
    CLI::Option* m_logFormatOption = nullptr;
    std::string m_localTimeForm, m_idleMinutes, m_rejectsPath, m_logFormat;
    std::vector<std::string> m_files; // the access logs, then the visitor log
    bool m_rotated = false;
    CLineSelectionArguments m_selection;
    ConvertRequest m_request;
};
