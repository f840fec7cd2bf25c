#pragma once

#include <string>

#include "cli/ClassOptions.h"
#include "cli/CliCommand.h"

// The overview command: what the desktop program's Overview window shows of a visitor log (its
// totals, visits per hour and per day, the top hosts by bytes and by page views, and with
// --classes who made the visits), as a table, CSV or JSON.
class COverviewCommand final : public CCliCommand {
public:
    explicit COverviewCommand(CLI::App& app);

    int Run() override;
    std::string OutOfMemoryText() const override;

private:
    std::string m_visitorLog, m_format = "table";
    ClassesRequest m_classes;
    bool m_raw = false;
};
