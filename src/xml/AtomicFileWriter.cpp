#include "xml/AtomicFileWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "xml/FileDescriptor.h"
#include "xml/FileMetadata.h"
#include "xml/SaveTarget.h"
#include "xml/TempFileCleanup.h"

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Buffers what pugixml writes and passes it to a descriptor; the first error stops the writing.
class DescriptorWriter final : public pugi::xml_writer {
public:
    explicit DescriptorWriter(int fd) : m_fd(fd) { m_buffer.reserve(kBufferSize); }

    void write(const void* data, size_t size) override {
        if (m_error)
            return;
        if (m_buffer.size() + size > kBufferSize) {
            Flush();
            if (size >= kBufferSize) {
                WriteAll(static_cast<const char*>(data), size);
                return;
            }
        }
        const auto* bytes = static_cast<const char*>(data);
        m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    }

    void Flush() {
        if (!m_error)
            WriteAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }
    int Error() const { return m_error; }

private:
    static constexpr std::size_t kBufferSize = 1 << 16;

    void WriteAll(const char* data, std::size_t size) {
        if (m_error)
            return;
        m_error = ::WriteAll(m_fd, data, size);
        m_written += size;
        // The disk starts on what is written while the rest is produced, so the closing fsync
        // waits for the last stretch only. Not a file (a pipe, a device): nothing to start.
        if (m_written - m_writebackStarted >= kWritebackStretch) {
            ::sync_file_range(m_fd, static_cast<off_t>(m_writebackStarted),
                              static_cast<off_t>(m_written - m_writebackStarted),
                              SYNC_FILE_RANGE_WRITE);
            m_writebackStarted = m_written;
        }
    }

    static constexpr std::uint64_t kWritebackStretch = 8 << 20;

    int m_fd;
    int m_error = 0;
    std::uint64_t m_written = 0;
    std::uint64_t m_writebackStarted = 0;
    std::vector<char> m_buffer;
};

// Writes the content to fd; the system's reason when a write fails.
std::optional<std::string> Produce(int fd, const std::function<void(pugi::xml_writer&)>& produce) {
    DescriptorWriter writer(fd);
    produce(writer);
    writer.Flush();
    if (writer.Error())
        return Reason(writer.Error());
    return std::nullopt;
}

std::optional<std::string> WriteInPlace(const fs::path& path,
                                        const std::function<void(pugi::xml_writer&)>& produce) {
    CFileDescriptor file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return Reason(errno);
    if (auto failure = Produce(file.Get(), produce))
        return failure;
    if (!file.Close())
        return Reason(errno);
    return std::nullopt;
}

// A hidden name beside the target, cut so that it fits the folder's name limit however long the
// target's own name is.
std::string TempName(const SaveTarget& target) {
    unsigned long long tag = 0;
    if (::getrandom(&tag, sizeof tag, 0) != sizeof tag)
        tag = static_cast<unsigned long long>(::getpid()) * 0x9E3779B97F4A7C15ull ^
              reinterpret_cast<std::uintptr_t>(&tag);
    const std::string suffix = ".tmp-" + std::to_string(tag % 10000000000ull);
    long nameMax = ::pathconf(target.Folder().c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = 255;
    std::string name = "." + target.path.filename().string();
    name.resize(std::min(name.size(), static_cast<std::size_t>(nameMax) - suffix.size()));
    return name + suffix;
}

// Removes the temporary file unless it was renamed over the target, also when produce throws.
struct TempFileRemover {
    const fs::path& path;
    bool renamed = false;
    ~TempFileRemover() {
        if (!renamed)
            ::unlink(path.c_str());
    }
};

std::optional<std::string> WriteThroughTemporary(const SaveTarget& target,
                                                 const std::function<void(pugi::xml_writer&)>& produce) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path tempPath = target.Folder() / TempName(target);
        if (tempPath.native().size() >= PATH_MAX)
            return Reason(ENAMETOOLONG);
        // Known to the signal handler before it exists. A replacement starts out private and
        // takes the old file's rights before any byte is written; a new file is created as any
        // file is, under the umask or the folder's default ACL.
        const CTempFileRegistration registration(tempPath.string());
        const mode_t mode = target.kind == SaveTarget::Kind::Replace ? 0600 : 0666;
        CFileDescriptor temp(::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (temp.Get() < 0) {
            if (errno == EEXIST)
                continue;
            return Reason(errno);
        }
        TempFileRemover remover{tempPath};
        if (target.kind == SaveTarget::Kind::Replace)
            CopyFileMetadata(target.path, target.existing, temp.Get());
        if (auto failure = Produce(temp.Get(), produce))
            return failure;
        // On the disk before the name moves, so that a power cut leaves one whole file.
        if (::fsync(temp.Get()) != 0 || !temp.Close())
            return Reason(errno);
        if (::rename(tempPath.c_str(), target.path.c_str()) != 0)
            return Reason(errno);
        remover.renamed = true;
        // The rename itself is made durable with the folder.
        const CFileDescriptor folder(::open(target.Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0)
            ::fsync(folder.Get());
        return std::nullopt;
    }
    return Reason(EEXIST);
}

} // namespace

std::optional<std::string> CheckFileWritable(const std::string& path) {
    SaveTarget target;
    return ResolveSaveTarget(path, target);
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(pugi::xml_writer&)>& produce) {
    SaveTarget target;
    if (auto fault = ResolveSaveTarget(path, target))
        return fault;
    switch (target.kind) {
    case SaveTarget::Kind::Descriptor:
        // Where the shell pointed it: a pipe, a file opened for appending, a terminal.
        return Produce(target.descriptor, produce);
    case SaveTarget::Kind::InPlace:
        return WriteInPlace(target.path, produce);
    case SaveTarget::Kind::Replace:
    case SaveTarget::Kind::Create:
        break;
    }
    return WriteThroughTemporary(target, produce);
}
