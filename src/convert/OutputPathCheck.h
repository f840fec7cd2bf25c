#pragma once

#include <string>

// Throws CConvertError when writing the visitor log at visitorLog would replace the access log
// itself (the same path, or another name of the same file), which would lose the log.
void RefuseToOverwriteAccessLog(const std::string& accessLog, const std::string& visitorLog);
