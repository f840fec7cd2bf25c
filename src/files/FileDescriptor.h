#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <utility>

// Owns an open descriptor and closes it, also when an exception passes.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~CFileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now, so that a failure of the close is seen; errno then holds its reason.
    bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

// Reads up to size bytes from fd, again when a signal interrupts the call: the count, 0 at the
// end, -1 with errno set.
ssize_t ReadSome(int fd, char* out, std::size_t size);

// Writes all of data to fd, going on after short or interrupted writes: 0, or the errno of the
// write that failed.
int WriteAll(int fd, const char* data, std::size_t size);

// How a wait for a descriptor's next bytes ended.
enum class ReadableWait {
    Ready,   // a read will not wait: there are bytes, or the end (a pipe's writer has gone)
    Stopped, // stopRequested said to stop first
    Failed,  // errno holds the reason
};
// Waits until a read of fd would not wait, asking stopRequested (when given) every tenth of a
// second, soon enough for a window that is closing. A pipe or a terminal may keep a reader
// waiting for ever; a regular file never does.
ReadableWait WaitUntilReadable(int fd, const std::function<bool()>& stopRequested);
