#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "analyze/CsvRecord.h"

// The visits command: every visit of host in visitorLog, printed to out as format says
// ("table", "csv" or "json", its cells in csvForm). host may also be written as analyze's table
// shows it, control characters as \xHH; a host that is exactly host comes first. The failure
// sentence when the file cannot be loaded or the host is not in it; nothing is printed then.
std::optional<std::string> PrintHostVisits(std::ostream& out, const std::string& visitorLog,
                                           std::string_view host, std::string_view format,
                                           CsvCellForm csvForm);
