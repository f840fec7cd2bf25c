/*
 * Opens an access log once and records its identity and size. A pipe's wait for its writer is left
 * to WaitForWriter. RefuseRepeatedLogs compares the recorded identities across all opened logs.
 */
#include "convert/AccessLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "convert/ConvertError.h"

CAccessLogFile::CAccessLogFile(std::string path) : m_path(std::move(path)) {
    // Non-blocking open so that a named pipe without a writer cannot hang us here.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // The descriptor is not owned yet, so nothing needs closing here.
    if (fd < 0)
        throw CConvertError("cannot open access log '" + m_path + "': " + std::strerror(errno));
    // Owned before fstat, so the throw below closes it.
    m_file = std::make_unique<CFileSource>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw CConvertError("cannot read access log '" + m_path + "': " + std::strerror(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_identity = {st.st_dev, st.st_ino};
    // Devices and pipes keep no size, which StopReadsWhen relies on.
    if (S_ISREG(st.st_mode))
        m_size = st.st_size;
    m_awaitingWriter = S_ISFIFO(st.st_mode);
}

bool CAccessLogFile::WaitForWriter(const StopQuery& stopRequested) {
    if (!m_awaitingWriter)
        return true;
    switch (WaitUntilReadable(m_file->Descriptor(), stopRequested)) {
    case ReadableWait::Ready:
        m_awaitingWriter = false;
        return true;
    case ReadableWait::Stopped:
        return false;
    case ReadableWait::Failed:
        break;
    }
    // Reports the errno left by the failed wait.
    throw CConvertError("cannot read access log '" + m_path + "': " + std::strerror(errno));
}

void CAccessLogFile::StopReadsWhen(const StopQuery& stopRequested) {
    // A regular file has a size and its reads never wait.
    if (!m_size)
        m_file->StopReadsWhen(stopRequested);
}

void RefuseRepeatedLogs(const std::vector<CAccessLogFile>& logs) {
    // Each log is checked against every earlier one, so the message names the later path and the
    // first earlier match.
    for (auto later = logs.begin(); later != logs.end(); ++later)
        for (auto earlier = logs.begin(); earlier != later; ++earlier)
            if (earlier->Identity().device == later->Identity().device &&
                earlier->Identity().inode == later->Identity().inode)
                throw CConvertError("access log '" + later->Path() +
                                    "' is the same file as access log '" + earlier->Path() + "'");
}
