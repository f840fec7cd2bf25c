#include "cli/CommandLineArguments.h"

#include <string>

namespace {

constexpr std::string_view kEndOfOptions = "--";

constexpr auto kEveryCommand = [](const CLI::App*) { return true; };

// The option of the program or of one of its commands that arg gives.
const CLI::Option* OptionOf(const CLI::App& app, std::string_view arg) {
    // CLI11 reads "-xvalue" as the option -x and "--name=value" as --name.
    const std::string name(arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg.substr(0, 2));
    if (const CLI::Option* option = app.get_option_no_throw(name))
        return option;
    for (const CLI::App* command : app.get_subcommands(kEveryCommand))
        if (const CLI::Option* option = command->get_option_no_throw(name))
            return option;
    return nullptr;
}

} // namespace

std::vector<const char*> WithEmptyValuesKept(const CLI::App& app, int argc,
                                             const char* const* argv) {
    std::vector<const char*> arguments(argv, argv + argc);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (arg == kEndOfOptions)
            break;
        if (!arg.starts_with("--") || arg.find('=') + 1 != arg.size()) // its one '=' ends it
            continue;
        const CLI::Option* option = OptionOf(app, arg);
        if (!option || option->get_items_expected_min() == 0)
            continue; // a flag such as --local-time reads "--local-time=" as given bare
        // CLI11 finds the name before the '=', so the argument can stay as it is.
        arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(++i), "");
    }
    return arguments;
}

std::optional<std::string_view> FirstUnknownOption(const CLI::App& app, int argc,
                                                   const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kEndOfOptions)
            break;
        if (arg.size() > 1 && arg.front() == '-' && !OptionOf(app, arg))
            return arg;
    }
    return std::nullopt;
}

void RefuseEmptyFileNames(CLI::App& app) {
    const CLI::Validator namesAFile(
        [](std::string& value) -> std::string {
            return value.empty() ? "'' names no file" : std::string();
        },
        "");
    for (CLI::App* command : app.get_subcommands(kEveryCommand))
        for (CLI::Option* option : command->get_options())
            if (option->nonpositional() && option->get_type_name() == "FILE")
                option->check(namesAFile);
}
