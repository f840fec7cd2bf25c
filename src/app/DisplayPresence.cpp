/*
 * Decides, before Qt starts, whether a window can open. On Windows and macOS it always can;
 * elsewhere only when a display variable, QT_QPA_PLATFORM, or a platform or display option is
 * given.
 */
#include "app/DisplayPresence.h"

#include <cstdlib>
#include <string_view>

namespace {

bool IsSet(const char* name) {
    // An unset variable and an empty one both count as not set.
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt reads its options with one dash or two.
bool NamesThePlatformOrDisplay(int argc, char* argv[]) {
    // Starts at 1 to skip the program name, and "--" ends the scan; "--platform" is cut to
    // "-platform", so both spellings match.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--")
            return false;
        if (arg.starts_with("--"))
            arg.remove_prefix(1);
        if (arg == "-platform" || arg == "-display")
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> MissingDisplayReason(int argc, char* argv[]) {
#if defined(_WIN32) || defined(__APPLE__)
    (void)argc;
    (void)argv;
    return std::nullopt;
#else
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM") ||
        NamesThePlatformOrDisplay(argc, argv))
        return std::nullopt;
    return "no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window "
           "cannot open; tallyvane-cli converts and analyzes without one";
#endif
}
