#include "files/AtomicFileWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/FileDescriptor.h"
#include "files/FileMetadata.h"
#include "files/SaveTarget.h"
#include "files/TempFileCleanup.h"

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Buffers what is produced and passes it to a descriptor; the first error stops the writing.
class DescriptorWriter final : public IByteSink {
public:
    explicit DescriptorWriter(int fd) : m_fd(fd) { m_buffer.reserve(kBufferSize); }

    void Write(std::string_view bytes) override {
        if (m_error)
            return;
        if (m_buffer.size() + bytes.size() > kBufferSize) {
            Flush();
            if (bytes.size() >= kBufferSize) {
                WriteAll(bytes.data(), bytes.size());
                return;
            }
        }
        m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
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
std::optional<std::string> Produce(int fd, const std::function<void(IByteSink&)>& produce) {
    DescriptorWriter writer(fd);
    produce(writer);
    writer.Flush();
    if (writer.Error())
        return Reason(writer.Error());
    return std::nullopt;
}

std::optional<std::string> WriteInPlace(const fs::path& path,
                                        const std::function<void(IByteSink&)>& produce) {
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

// The temporary file a save writes beside its target: known to the signal handler before it
// exists, and removed unless Commit renamed it over the target, also when an exception passes.
class CTemporaryBeside {
public:
    CTemporaryBeside() = default;
    CTemporaryBeside(const CTemporaryBeside&) = delete;
    CTemporaryBeside& operator=(const CTemporaryBeside&) = delete;
    ~CTemporaryBeside() {
        if (m_file && !m_renamed)
            ::unlink(m_path.c_str());
    }

    // Creates it for target (to replace or to create); why it cannot, with the folder: a folder
    // that lets the target be written may still take no new file (/proc), and the system's
    // reason alone ("No such file or directory") would seem to be about the target.
    std::optional<std::string> Create(const SaveTarget& target) {
        const auto failure = [&](int error) {
            return "cannot create a temporary file in folder '" + target.Folder().string() +
                   "': " + Reason(error);
        };
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_path = target.Folder() / TempName(target);
            if (m_path.native().size() >= PATH_MAX)
                return failure(ENAMETOOLONG);
            // A replacement starts out private and takes the old file's rights before any byte
            // is written; a new file is created as any file is, under the umask or the folder's
            // default ACL.
            m_registration.emplace(m_path.string());
            const mode_t mode = target.kind == SaveTarget::Kind::Replace ? 0600 : 0666;
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return failure(errno);
            }
            m_file.emplace(fd);
            if (target.kind == SaveTarget::Kind::Replace)
                CopyFileMetadata(target.path, target.existing, fd);
            return std::nullopt;
        }
        return failure(EEXIST);
    }

    int Descriptor() const { return m_file->Get(); }

    // Renames the written file over target, once it is on the disk, so that a power cut leaves
    // one whole file; the rename itself is made durable with the folder.
    std::optional<std::string> Commit(const SaveTarget& target) {
        if (::fsync(m_file->Get()) != 0 || !m_file->Close())
            return Reason(errno);
        if (::rename(m_path.c_str(), target.path.c_str()) != 0)
            return "cannot rename temporary file '" + m_path.string() + "' to '" +
                   target.path.string() + "': " + Reason(errno);
        m_renamed = true;
        const CFileDescriptor folder(
            ::open(target.Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0)
            ::fsync(folder.Get());
        return std::nullopt;
    }

private:
    fs::path m_path;
    std::optional<CTempFileRegistration> m_registration;
    std::optional<CFileDescriptor> m_file;
    bool m_renamed = false;
};

std::optional<std::string> WriteThroughTemporary(const SaveTarget& target,
                                                 const std::function<void(IByteSink&)>& produce) {
    CTemporaryBeside temp;
    if (auto failure = temp.Create(target))
        return failure;
    if (auto failure = Produce(temp.Descriptor(), produce))
        return failure;
    return temp.Commit(target);
}

std::optional<std::string> WriteTarget(const SaveTarget& target,
                                       const std::function<void(IByteSink&)>& produce) {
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

} // namespace

std::optional<std::string> CheckFileWritable(const std::string& path) {
    SaveTarget target;
    return ResolveSaveTarget(path, target);
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(IByteSink&)>& produce) {
    SaveTarget target;
    if (auto fault = ResolveSaveTarget(path, target))
        return fault;
    return WriteTarget(target, produce);
}

struct CAtomicFileStream::Gathering {
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    SaveTarget target;
    CTemporaryBeside beside;                        // a file to replace or to create
    std::unique_ptr<std::FILE, FileCloser> unnamed; // a pipe, device or descriptor
    std::optional<DescriptorWriter> writer;
};

CAtomicFileStream::CAtomicFileStream() = default;
CAtomicFileStream::~CAtomicFileStream() = default;

std::optional<std::string> CAtomicFileStream::Open(const std::string& path) {
    auto gathering = std::make_unique<Gathering>();
    if (auto fault = ResolveSaveTarget(path, gathering->target))
        return fault;
    const SaveTarget::Kind kind = gathering->target.kind;
    if (kind == SaveTarget::Kind::Replace || kind == SaveTarget::Kind::Create) {
        if (auto failure = gathering->beside.Create(gathering->target))
            return failure;
        gathering->writer.emplace(gathering->beside.Descriptor());
    } else {
        gathering->unnamed.reset(std::tmpfile());
        if (!gathering->unnamed)
            return "no temporary file: " + Reason(errno);
        gathering->writer.emplace(::fileno(gathering->unnamed.get()));
    }
    m_gathering = std::move(gathering);
    return std::nullopt;
}

std::optional<std::string> CAtomicFileStream::Write(std::string_view bytes) {
    DescriptorWriter& writer = *m_gathering->writer;
    writer.Write(bytes);
    if (writer.Error())
        return Reason(writer.Error());
    return std::nullopt;
}

std::optional<std::string> CAtomicFileStream::Flush() {
    DescriptorWriter& writer = *m_gathering->writer;
    writer.Flush();
    if (writer.Error())
        return Reason(writer.Error());
    return std::nullopt;
}

std::optional<std::string> CAtomicFileStream::Commit() {
    if (auto failure = Flush())
        return failure;
    Gathering& gathering = *m_gathering;
    if (!gathering.unnamed)
        return gathering.beside.Commit(gathering.target);
    // What waited in the unnamed file goes where the target points, as it is read back.
    const int gathered = ::fileno(gathering.unnamed.get());
    if (::lseek(gathered, 0, SEEK_SET) != 0)
        return "cannot read back what was gathered: " + Reason(errno);
    int readError = 0;
    auto failure = WriteTarget(gathering.target, [&](IByteSink& writer) {
        char chunk[1 << 16];
        ssize_t got = 0;
        while ((got = ReadSome(gathered, chunk, sizeof chunk)) > 0)
            writer.Write({chunk, static_cast<std::size_t>(got)});
        if (got < 0)
            readError = errno;
    });
    if (!failure && readError != 0)
        return "cannot read back what was gathered: " + Reason(readError);
    return failure;
}
