#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// The visits command: every visit of host in visitorLog, printed to out as format says
// ("table", "csv" or "json"). The failure sentence when the file cannot be loaded or the host
// is not in it; nothing is printed then.
std::optional<std::string> PrintHostVisits(std::ostream& out, const std::string& visitorLog,
                                           std::string_view host, std::string_view format);
