#pragma once

#include <QString>

#include <string>
#include <vector>

#include "convert/LogOrderCheck.h"

// What the completion box says of logs that seem to be given out of order: for each overlap
// "“/logs/access.log.1” is read after “/logs/access.log” but starts before it ends
// (09/Oct/2026:23:59:58 +0000 is earlier than 10/Oct/2026:08:00:00 +0000).", then, when Open
// would list the logs in another order, how to have them read oldest first. Empty when there is
// no overlap. logs are the paths the overlaps' indices point into.
QString LogOrderWarnings(const std::vector<LogOrderOverlap>& overlaps,
                         const std::vector<std::string>& logs);
