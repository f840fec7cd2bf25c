#include "convert/AccessLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "convert/ConvertError.h"

CAccessLogFile::CAccessLogFile(std::string path) : m_path(std::move(path)) {
    // Non-blocking open so that a named pipe without a writer cannot hang us here.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw CConvertError("cannot open access log '" + m_path + "': " + std::strerror(errno));
    m_file = std::make_unique<CFileSource>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw CConvertError("cannot read access log '" + m_path + "': " + std::strerror(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_identity = {st.st_dev, st.st_ino};
    if (S_ISREG(st.st_mode))
        m_size = st.st_size;
}
