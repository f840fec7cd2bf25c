#include "geo/MaxMindFile.h"

#include <cerrno>
#include <cstring>

MaxMindFile::MaxMindFile(const std::filesystem::path& file)
    : m_openStatus(MMDB_open(file.c_str(), MMDB_MODE_MMAP, &m_mmdb)) {
    const int openErrno = errno;
    if (m_openStatus == MMDB_SUCCESS)
        return;
    m_openError = MMDB_strerror(m_openStatus);
    // libmaxminddb does not say why open(2) failed; a missing file and one we may not read are
    // told apart only by errno, which it leaves as open(2) set it.
    if (m_openStatus == MMDB_FILE_OPEN_ERROR)
        m_openError += std::string(" (") + std::strerror(openErrno) + ")";
}

MaxMindFile::~MaxMindFile() {
    // A failed open has already given back what it took.
    if (IsOpen())
        MMDB_close(&m_mmdb);
}
