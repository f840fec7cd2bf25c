/*
 * Keeps the subcommand AddTo creates, so Parsed can ask it later; AddTo must come before Parsed.
 */
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

bool CCliCommand::Parsed() const {
    return m_command->parsed();
}

CLI::App& CCliCommand::AddTo(CLI::App& app, const std::string& name,
                             const std::string& description) {
    m_command = app.add_subcommand(name, description);
    return *m_command;
}
