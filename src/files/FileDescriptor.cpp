#include "files/FileDescriptor.h"

#include <poll.h>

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

ReadableWait WaitUntilReadable(int fd, const std::function<bool()>& stopRequested) {
    constexpr int kStopQueryMilliseconds = 100;
    // A pipe opened before its writer came reports no hang-up until one has, so poll tells "not
    // yet" (nothing) from "came and went" (POLLHUP) and from bytes (POLLIN).
    pollfd readable{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&readable, 1, stopRequested ? kStopQueryMilliseconds : -1);
        if (ready > 0)
            return ReadableWait::Ready;
        if (ready < 0 && errno != EINTR)
            return ReadableWait::Failed;
        if (stopRequested && stopRequested())
            return ReadableWait::Stopped;
    }
}
