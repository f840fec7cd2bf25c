#include "convert/OutputPathCheck.h"

#include <sys/stat.h>

#include "convert/ConvertError.h"

void RefuseToOverwriteAccessLog(const std::string& accessLog, const std::string& visitorLog) {
    struct stat log {}, output {};
    if (::stat(accessLog.c_str(), &log) != 0 || ::stat(visitorLog.c_str(), &output) != 0)
        return;
    // Devices such as /dev/null are written in place, never replaced; only files are at stake.
    if (S_ISREG(log.st_mode) && log.st_dev == output.st_dev && log.st_ino == output.st_ino)
        throw CConvertError("cannot write visitor log '" + visitorLog +
                            "': it is the access log being converted");
}
