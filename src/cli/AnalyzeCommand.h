#pragma once

#include "cli/AnalyzeOptions.h"
#include "cli/CliCommand.h"

// The analyze command: the totals of a visitor log and one row per visitor, sorted, filtered and
// cut as asked, as a table, CSV or JSON.
class CAnalyzeCommand final : public CCliCommand {
public:
    explicit CAnalyzeCommand(CLI::App& app);

    int Run() override;
    std::string OutOfMemoryText() const override;

private:
    AnalyzeRequest m_request;
};
