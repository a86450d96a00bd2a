#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <string>

namespace korvane::test {

// Reads a FIFO on a thread of its own until its writer closes it, and gives up after
// `waitMs` without anything happening (a writer that never came: the test fails rather
// than hangs). With `giveUp` the reader closes it at once after the writer came.
inline std::future<std::string> ReadFifo(const std::string& path, bool giveUp = false,
                                         int waitMs = 30000) {
    // Opened without waiting for a writer; poll then waits for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return std::async(std::launch::async, [fd, giveUp, waitMs] {
        std::string bytes;
        char buffer[4096];
        pollfd p{fd, POLLIN, 0};
        while (fd >= 0 && ::poll(&p, 1, waitMs) > 0) {
            if (giveUp) break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EAGAIN) {
                break;  // the writer closed it
            }
        }
        if (fd >= 0) ::close(fd);
        return bytes;
    });
}

}  // namespace korvane::test
