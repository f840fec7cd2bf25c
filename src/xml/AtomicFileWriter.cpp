#include "xml/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Closes the descriptor it holds; removes the temporary file unless told it was renamed.
class TempFileGuard {
public:
    ~TempFileGuard() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    int m_fd = -1;
    std::string m_path; // cleared once renamed over the target
};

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
        while (size > 0 && !m_error) {
            const ssize_t written = ::write(m_fd, data, size);
            if (written < 0) {
                if (errno != EINTR)
                    m_error = errno;
                continue;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    int m_fd;
    int m_error = 0;
    std::vector<char> m_buffer;
};

std::string Reason(int error) { return std::strerror(error); }

// The path with every symbolic link along the final component followed, dangling ones too.
std::optional<fs::path> FollowLinks(fs::path path, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            error = ec.value();
            return std::nullopt;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = ELOOP;
    return std::nullopt;
}

std::optional<std::string> WriteInPlace(const fs::path& path,
                                        const std::function<void(pugi::xml_writer&)>& produce) {
    TempFileGuard file; // only closes: there is no temporary here
    file.m_fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (file.m_fd < 0)
        return Reason(errno);
    DescriptorWriter writer(file.m_fd);
    produce(writer);
    writer.Flush();
    if (writer.Error())
        return Reason(writer.Error());
    return std::nullopt;
}

int OpenUniqueTemp(const fs::path& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned long long tag = seed ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                                       (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
        tempPath = (folder / ("." + target.filename().string() + ".tmp-" +
                              std::to_string(tag % 1000000007ull)))
                       .string();
        // 0666 lets the umask decide, as for any newly created file.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(pugi::xml_writer&)>& produce) {
    if (path.empty())
        return Reason(ENOENT);
    int error = 0;
    const std::optional<fs::path> target = FollowLinks(path, error);
    if (!target)
        return Reason(error);

    struct stat existing {};
    const bool exists = ::stat(target->c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return WriteInPlace(*target, produce);

    TempFileGuard temp;
    std::string tempPath;
    temp.m_fd = OpenUniqueTemp(*target, tempPath);
    if (temp.m_fd < 0)
        return Reason(errno);
    temp.m_path = tempPath;
    if (exists)
        ::fchmod(temp.m_fd, existing.st_mode & 07777);

    DescriptorWriter writer(temp.m_fd);
    produce(writer);
    writer.Flush();
    if (writer.Error())
        return Reason(writer.Error());
    const int fd = temp.m_fd;
    temp.m_fd = -1;
    if (::close(fd) != 0)
        return Reason(errno);
    if (::rename(tempPath.c_str(), target->c_str()) != 0)
        return Reason(errno);
    temp.m_path.clear();
    return std::nullopt;
}
