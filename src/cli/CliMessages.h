#pragma once

#include <exception>
#include <string_view>

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// "tallyvane-cli: message" on standard error, made safe for the terminal.
void PrintMessage(std::string_view message);
// "tallyvane-cli: warning: message", for what the command does without.
void PrintWarning(std::string_view message);
// Prints message; the exit status of a command that could not be done.
int Fail(std::string_view message);
// Prints message and where help is; the exit status of a command line that is not understood.
int FailUsage(std::string_view message);
// Flushes standard output; the exit status, failing when it could not be written.
int FinishOutput();
// Whether error tells of memory running out, which the caller reports once it is given back.
bool IsOutOfMemory(const std::exception& error);
