#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which file an open descriptor reads: a name can move (log rotation renames the log while it is
// read), the device and inode cannot.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// Throws CConvertError when writing the visitor log at visitorLog would replace the access log
// itself (the same path, or another name of the same file), which would lose the log.
void RefuseToOverwriteAccessLog(const std::string& accessLog, const std::string& visitorLog);
// The same for the log being read, known by the descriptor it was opened as.
void RefuseToOverwriteAccessLog(const FileIdentity& accessLog, const std::string& visitorLog);

// Throws CConvertError "cannot write visitor log '<path>': <reason>" when a save there would fail
// before writing anything (a missing or read-only folder, a folder, a file this user may not
// write), so that a long conversion is not spent on a file that cannot be written.
void RefuseUnwritableOutput(const std::string& visitorLog);

// Both checks above for a conversion of accessLogs into visitorLog, made before it starts by
// every front end, so that a conversion is never spent on an output that cannot be saved or
// would lose a log.
void RefuseUnusableOutput(const std::vector<std::string>& accessLogs,
                          const std::string& visitorLog);

// True when a save at path would replace an existing, non-empty regular file (links followed)
// whose first bytes (up to 64 KiB, given as head) isExpected does not accept: that would lose
// something that is not what the save writes, such as an access log named by mistake. Pipes,
// devices and descriptors are written in place, never replaced, so they are never at stake.
bool WouldReplaceUnexpectedFile(const std::string& path, bool (*isExpected)(std::string_view head));
// The same for a visitor log: a file whose root element is not dataroot is unexpected.
bool WouldReplaceNonVisitorLog(const std::string& path);

// True when saves at first and at second would write the same file: one regular file under two
// names (links followed, a descriptor's link to its file among them), or one name in one folder
// where no file is yet. Devices and pipes are written in place and may take two outputs.
bool WouldSaveToSameFile(const std::string& first, const std::string& second);
