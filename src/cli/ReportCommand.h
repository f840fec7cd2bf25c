#pragma once

#include <string>

#include "cli/ClassOptions.h"
#include "cli/CliCommand.h"
#include "report/ReportContent.h"

namespace CLI {
class Option;
} // namespace CLI

// The report command: a visitor log's overview and its visitors as one HTML page that needs
// nothing but itself, to keep, mail or put on a server.
class CReportCommand final : public CCliCommand {
public:
    explicit CReportCommand(CLI::App& app);

    int Run() override;
    std::string OutOfMemoryText() const override;

private:
    ReportRequest m_request;
    ClassesRequest m_classes;
    std::string m_rows = std::to_string(kDefaultReportRows);
    std::string m_title;
    CLI::Option* m_titleOption = nullptr;
    std::string m_reportPath;
};
