#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "BuildConfig.h"
#include "app/ConverterApp.h"
#include "app/DisplayPresence.h"

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kHelpText =
    "Usage: tallyvane [--help | --version] [QT_OPTION]... [--] [ACCESS_LOG]\n"
    "Opens the Tallyvane window. ACCESS_LOG, when given, fills \"Source Log file\".\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are understood too.\n"
    "tallyvane-cli converts and analyzes without a window.\n";

struct UsageError {
    std::string message;
};
// What the arguments left after Qt has taken its own ask for: the window, perhaps with an
// access log, or nothing but a usage error.
using WindowRequest = std::variant<std::optional<std::string>, UsageError>;

WindowRequest ParseWindowArguments(int argc, char* argv[]) {
    std::optional<std::string> accessLog;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            return UsageError{"'" + std::string(arg) +
                              "' is not an option; to name a file that starts with '-', put '--' "
                              "before it"};
        } else if (accessLog) {
            return UsageError{"only one access log can be given"};
        } else {
            accessLog = std::string(arg);
        }
    }
    return accessLog;
}

// --help and --version: a full disk or a closed pipe is told, not taken for success.
int PrintToStandardOutput(const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "tallyvane: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before any window exists, so that they also work without a display.
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version")
            return PrintToStandardOutput("Tallyvane " TALLYVANE_VERSION_TEXT "\n");
        if (arg == "--help")
            return PrintToStandardOutput(kHelpText);
    }
    // Said before Qt prints its platform-plugin text and aborts.
    if (const std::optional<std::string> reason = MissingDisplayReason(argc, argv)) {
        std::fprintf(stderr, "tallyvane: %s.\n", reason->c_str());
        return 1;
    }
    // Takes Qt's own options out of argv.
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TALLYVANE_VERSION_TEXT));
    // Lets the desktop match the window to its menu entry, and so show the entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLYVANE_DESKTOP_ID));

    const WindowRequest request = ParseWindowArguments(argc, argv);
    if (const auto* usageError = std::get_if<UsageError>(&request)) {
        std::fprintf(stderr, "tallyvane: %s\nRun with --help for more information.\n",
                     usageError->message.c_str());
        return kExitUsage;
    }
    theApp.InitInstance(std::get<std::optional<std::string>>(request).value_or(std::string()));
    return 0;
}
