#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

// The arguments as app is to parse them: "--NAME=" of an option that takes a value becomes
// "--NAME" and an empty argument, so that the value is empty; the parser would take the next
// argument as the value instead. Arguments after "--" are file names and stay.
std::vector<const char*> WithEmptyValuesKept(const CLI::App& app, int argc,
                                             const char* const* argv);

// The first argument before "--" that looks like an option but is none: a file whose name
// starts with '-', as often as not.
std::optional<std::string_view> FirstUnknownOption(const CLI::App& app, int argc,
                                                   const char* const* argv);

// Makes an empty value of every option that takes a FILE a usage error of the parse: it names
// no file, and the sentence of a file that cannot be written would not say so.
void RefuseEmptyFileNames(CLI::App& app);
