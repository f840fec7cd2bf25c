#pragma once

#include <string>

namespace CLI {
class App;
} // namespace CLI

// One command of tallyvane-cli (convert, analyze, visits): it adds itself and its options to the
// program's parser, and main runs the one the command line chose.
class CCliCommand {
public:
    virtual ~CCliCommand() = default;

    // Whether the command line chose this command.
    bool Parsed() const;
    // Does what the parsed command line asks; the exit status.
    virtual int Run() = 0;
    // The sentence for a command that ran out of memory, told once its memory is given back.
    virtual std::string OutOfMemoryText() const = 0;

protected:
    CCliCommand() = default;
    // The parser keeps pointers to the members bound to options.
    CCliCommand(const CCliCommand&) = delete;
    CCliCommand& operator=(const CCliCommand&) = delete;

    // Adds the command to app; its options are added to what this returns.
    CLI::App& AddTo(CLI::App& app, const std::string& name, const std::string& description);

private:
    CLI::App* m_command = nullptr;
};
