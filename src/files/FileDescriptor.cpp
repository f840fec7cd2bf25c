#include "files/FileDescriptor.h"

#include <cerrno>

ssize_t ReadSome(int fd, char* out, std::size_t size) {
    ssize_t got;
    do
        got = ::read(fd, out, size);
    while (got < 0 && errno == EINTR);
    return got;
}

int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}
