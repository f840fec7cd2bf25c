#include "files/SaveTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;

std::string Reason(int error) {
    return std::strerror(error);
}

std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

struct DescriptorLink {
    bool ours = false;
    int descriptor = -1;
};

// A name inside /proc/<pid>/fd (or a thread's /proc/<pid>/task/<tid>/fd) stands for an open
// descriptor, not for a file: its link text ("pipe:[4711]") is no path, and opening it again
// would lose the descriptor's append flag and offset.
std::optional<DescriptorLink> AsDescriptorLink(const fs::path& path) {
    std::error_code ec;
    const fs::path folder = fs::canonical(path.parent_path(), ec);
    if (ec || folder.filename() != "fd")
        return std::nullopt;
    const std::optional<int> descriptor = ParseNumber(path.filename().native());
    if (!descriptor)
        return std::nullopt;
    fs::path process = folder.parent_path();
    if (process.parent_path().filename() == "task")
        process = process.parent_path().parent_path();
    if (process.parent_path() != "/proc" || !ParseNumber(process.filename().native()))
        return std::nullopt;
    const bool ours = process.filename() == std::to_string(::getpid());
    return DescriptorLink{ours, *descriptor};
}

// Why a file cannot be made in folder, or nothing.
std::optional<std::string> FolderFault(const fs::path& folder) {
    struct stat st {};
    int error = 0;
    if (::stat(folder.c_str(), &st) != 0)
        error = errno;
    else if (!S_ISDIR(st.st_mode))
        error = ENOTDIR;
    else if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        error = errno;
    if (error == 0)
        return std::nullopt;
    return "folder '" + folder.string() + "': " + Reason(error);
}

} // namespace

std::optional<std::string> ResolveSaveTarget(const std::string& name, SaveTarget& target) {
    if (name.empty())
        return Reason(ENOENT);
    std::error_code ec;
    fs::path path = fs::absolute(name, ec);
    if (ec)
        return Reason(ec.value());

    for (int hops = 0;; ++hops) {
        if (hops == kMaxLinkHops)
            return Reason(ELOOP);
        if (const std::optional<DescriptorLink> link = AsDescriptorLink(path)) {
            if (link->ours && ::fcntl(link->descriptor, F_GETFD) != -1) {
                target.kind = SaveTarget::Kind::Descriptor;
                target.descriptor = link->descriptor;
                target.path = path;
                return std::nullopt;
            }
            // Another process's pipe or socket is written through the link; a file it has open
            // is followed to its name like any link, so that it is replaced whole.
            struct stat st {};
            if (!link->ours && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
                target.kind = SaveTarget::Kind::InPlace;
                target.path = path;
                return std::nullopt;
            }
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            return Reason(ec.value());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    target.path = path;

    struct stat st {};
    if (::stat(target.path.c_str(), &st) != 0) {
        const int error = errno;
        if (auto fault = FolderFault(target.Folder()))
            return fault;
        if (error != ENOENT)
            return Reason(error);
        target.kind = SaveTarget::Kind::Create;
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode))
        return Reason(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        target.kind = SaveTarget::Kind::InPlace;
        return std::nullopt;
    }
    // As a shell's redirection would: a file this user may not write is not written, even
    // though the folder would let a new file take its place.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return Reason(errno);
    if (auto fault = FolderFault(target.Folder()))
        return fault;
    target.kind = SaveTarget::Kind::Replace;
    target.existing = st;
    return std::nullopt;
}
