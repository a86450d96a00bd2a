#include "core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace korvane {

int WholeFile::Read(const std::string& path) {
    data_.reset();
    size_ = 0;
    // Not blocking: a named pipe must not hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st {};
    int error = 0;
    if (fstat(fd, &st) != 0) {
        error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        // Devices and pipes are no data files (and some never end).
        error = EINVAL;
    } else if (static_cast<uint64_t>(st.st_size) >= kSizeLimit) {
        error = EFBIG;
    } else if (st.st_size > 0) {
        // The length as measured; a file that shrinks meanwhile gives what is left.
        size_t capacity = static_cast<size_t>(st.st_size);
        data_.reset(new (std::nothrow) char[capacity]);
        if (!data_) error = ENOMEM;
        while (!error && size_ < capacity) {
            ssize_t n = ::read(fd, data_.get() + size_, capacity - size_);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = errno;
            } else if (n == 0) {
                break;
            } else {
                size_ += static_cast<size_t>(n);
            }
        }
    }
    ::close(fd);
    if (error) {
        data_.reset();
        size_ = 0;
    }
    return error;
}

}  // namespace korvane
