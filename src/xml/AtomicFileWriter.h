#pragma once

#include <functional>
#include <optional>
#include <string>

#include <pugixml.hpp>

// Writes path so that it holds either its old content or the whole new one, never a part: the
// bytes go to a temporary file in the same folder, which is then renamed over the target. A
// target that is a symbolic link is resolved first (the link stays, the file it names is
// replaced); an existing target that is not a regular file (a device, a named pipe) is written
// in place. produce writes the content into the writer it is given.
// Returns nothing on success, else the system's reason ("No space left on device").
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(pugi::xml_writer&)>& produce);
