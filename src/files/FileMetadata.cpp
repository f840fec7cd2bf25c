#include "files/FileMetadata.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace {

// The bytes of a list or a value that the kernel gives by size first; empty when it gives none.
template <typename Read> std::vector<char> ReadSized(Read read) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size <= 0)
            return {};
        std::vector<char> bytes(static_cast<std::size_t>(size));
        const ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        // ERANGE: it grew between the two calls.
    }
    return {};
}

void CopyExtendedAttributes(const std::filesystem::path& path, int descriptor) {
    const std::vector<char> names = ReadSized(
        [&](char* out, std::size_t size) { return ::llistxattr(path.c_str(), out, size); });
    for (std::size_t at = 0; at < names.size();) {
        const std::string_view name(&names[at]);
        at += name.size() + 1;
        const std::vector<char> value = ReadSized([&](char* out, std::size_t size) {
            return ::lgetxattr(path.c_str(), name.data(), out, size);
        });
        // Namespaces this process may not write (trusted.*, security.* for most users) are
        // skipped, as a copy by an ordinary user skips them.
        ::fsetxattr(descriptor, name.data(), value.data(), value.size(), 0);
    }
}

} // namespace

void CopyFileMetadata(const std::filesystem::path& path, const struct stat& existing,
                      int descriptor) {
    // Owner first: a change of owner clears the set-user-id bit that the mode below restores.
    if (::fchown(descriptor, existing.st_uid, existing.st_gid) != 0)
        (void)::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid);
    ::fchmod(descriptor, existing.st_mode & 07777);
    // The access ACL last: it carries the group bits of the mode as its mask.
    CopyExtendedAttributes(path, descriptor);
}
