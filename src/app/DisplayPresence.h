#pragma once

#include <optional>
#include <string>

// Why the window cannot open here, before Qt tries and aborts with its platform-plugin text:
// on X11 and Wayland desktops, neither DISPLAY nor WAYLAND_DISPLAY is set (over ssh, on a server,
// in cron). Nothing when a display is named, when QT_QPA_PLATFORM or Qt's -platform or -display
// option (before "--") chooses for the user, or on systems whose windows need no such name.
std::optional<std::string> MissingDisplayReason(int argc, char* argv[]);
