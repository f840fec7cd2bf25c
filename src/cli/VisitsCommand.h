#pragma once

#include <string>

#include "cli/ClassOptions.h"
#include "cli/CliCommand.h"

// The visits command: every visit of one host in a visitor log, its date and first request, in
// file order, as a table, CSV or JSON. HOST may also be written as analyze's table shows it,
// control characters as \xHH; a host that is exactly HOST comes first.
class CVisitsCommand final : public CCliCommand {
public:
    explicit CVisitsCommand(CLI::App& app);

    int Run() override;
    std::string OutOfMemoryText() const override;

private:
    std::string m_visitorLog, m_host, m_format = "table";
    bool m_raw = false;
    ClassesRequest m_classes;
};
