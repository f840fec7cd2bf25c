#include "convert/OutputPathCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "convert/ConvertError.h"
#include "files/AtomicFileWriter.h"
#include "files/FileDescriptor.h"
#include "files/SaveTarget.h"

namespace {

// How much of a file is looked at for its root element: room for a declaration, comments and a
// document type before it.
constexpr std::size_t kSniffBytes = 64 * 1024;

constexpr std::string_view kRootName = "dataroot";

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

void RefuseSameFile(const struct stat& log, const std::string& visitorLog) {
    struct stat output {};
    if (::stat(visitorLog.c_str(), &output) != 0)
        return;
    // Devices such as /dev/null are written in place, never replaced; only files are at stake.
    if (S_ISREG(output.st_mode) && SameFile(log, output))
        throw CConvertError("cannot write visitor log '" + visitorLog +
                            "': it is the access log being converted");
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// Position just past the first occurrence of end at or after at, or npos.
std::size_t After(std::string_view text, std::size_t at, std::string_view end) {
    const std::size_t found = text.find(end, at);
    return found == std::string_view::npos ? found : found + end.size();
}

// Past a document type declaration, whose internal subset in brackets may hold '>'.
std::size_t AfterDoctype(std::string_view text, std::size_t at) {
    const std::size_t close = text.find_first_of("[>", at);
    if (close == std::string_view::npos || text[close] == '>')
        return close == std::string_view::npos ? close : close + 1;
    const std::size_t subsetEnd = After(text, close, "]");
    return subsetEnd == std::string_view::npos ? subsetEnd : After(text, subsetEnd, ">");
}

// True when the first element of the document that starts with head is named dataroot.
bool RootIsDataroot(std::string_view head) {
    std::size_t at = StartsWith(head, 0, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < head.size()) {
        at = head.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos || head[at] != '<')
            return false;
        if (StartsWith(head, at, "<?"))
            at = After(head, at, "?>");
        else if (StartsWith(head, at, "<!--"))
            at = After(head, at + 4, "-->");
        else if (StartsWith(head, at, "<!DOCTYPE"))
            at = AfterDoctype(head, at);
        else
            return StartsWith(head, at + 1, kRootName) &&
                   head.substr(at + 1 + kRootName.size(), 1).find_first_of(" \t\r\n/>") == 0;
    }
    return false;
}

} // namespace

void RefuseToOverwriteAccessLog(const std::string& accessLog, const std::string& visitorLog) {
    struct stat log {};
    if (::stat(accessLog.c_str(), &log) == 0 && S_ISREG(log.st_mode))
        RefuseSameFile(log, visitorLog);
}

void RefuseToOverwriteAccessLog(const FileIdentity& accessLog, const std::string& visitorLog) {
    struct stat log {};
    log.st_dev = accessLog.device;
    log.st_ino = accessLog.inode;
    RefuseSameFile(log, visitorLog);
}

void RefuseUnwritableOutput(const std::string& visitorLog) {
    if (const auto reason = CheckFileWritable(visitorLog))
        throw CConvertError("cannot write visitor log '" + visitorLog + "': " + *reason);
}

void RefuseUnusableOutput(const std::vector<std::string>& accessLogs,
                          const std::string& visitorLog) {
    RefuseUnwritableOutput(visitorLog);
    for (const std::string& accessLog : accessLogs)
        RefuseToOverwriteAccessLog(accessLog, visitorLog);
}

bool WouldReplaceUnexpectedFile(const std::string& path,
                                bool (*isExpected)(std::string_view head)) {
    // Only a file that a save replaces is at stake: what the shell opened for us (an appending
    // redirection through /dev/stdout) is written where it points.
    SaveTarget target;
    if (ResolveSaveTarget(path, target) || target.kind != SaveTarget::Kind::Replace)
        return false;
    const CFileDescriptor file(
        ::open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return false; // nothing this user could lose through a save
    struct stat st {};
    std::array<char, kSniffBytes> head;
    std::size_t size = 0;
    if (::fstat(file.Get(), &st) == 0 && S_ISREG(st.st_mode)) {
        while (size < head.size()) {
            const ssize_t got = ReadSome(file.Get(), head.data() + size, head.size() - size);
            if (got <= 0)
                break;
            size += static_cast<std::size_t>(got);
        }
    }
    return S_ISREG(st.st_mode) && size > 0 && !isExpected(std::string_view(head.data(), size));
}

bool WouldReplaceNonVisitorLog(const std::string& path) {
    return WouldReplaceUnexpectedFile(path, RootIsDataroot);
}

bool WouldSaveToSameFile(const std::string& first, const std::string& second) {
    // Names that are there are compared by the file they name, /dev/stdout among them when the
    // shell pointed it at a file.
    struct stat oneFile {};
    struct stat otherFile {};
    const bool oneThere = ::stat(first.c_str(), &oneFile) == 0;
    const bool otherThere = ::stat(second.c_str(), &otherFile) == 0;
    if (oneThere || otherThere)
        return oneThere && otherThere && S_ISREG(oneFile.st_mode) && SameFile(oneFile, otherFile);
    // Names of files to create are compared by folder, which may have several names, and name.
    SaveTarget one, other;
    if (ResolveSaveTarget(first, one) || ResolveSaveTarget(second, other) ||
        one.path.filename() != other.path.filename())
        return false;
    struct stat oneFolder {};
    struct stat otherFolder {};
    return ::stat(one.Folder().c_str(), &oneFolder) == 0 &&
           ::stat(other.Folder().c_str(), &otherFolder) == 0 && SameFile(oneFolder, otherFolder);
}
