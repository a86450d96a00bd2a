#include "core/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/Text.h"

namespace korvane {

std::string LockFilePath(const std::string& path) {
    return FolderOf(path) + "." + FileNameOf(path) + ".lock";
}

FileLock::Result FileLock::Take(const std::string& path) {
    if (fd_ >= 0 && path == path_) return Result::Taken;
    const std::string lockPath = LockFilePath(path);
    // A lock file that its holder removed between our open and our lock is taken again
    // by its new name; a few rounds settle any race.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Never through a link someone put in its place; readable by everybody who can
        // see the folder, so that another user's window finds it.
        const int fd =
            ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            // Another user's lock file, which we may not write: look whether it is held.
            const int readOnly = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (readOnly < 0) return Result::Unavailable;
            const bool held = flock(readOnly, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(readOnly);
            return held ? Result::HeldElsewhere : Result::Unavailable;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Result::Unavailable;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
        }
        struct stat named {};
        if (stat(lockPath.c_str(), &named) != 0 || named.st_dev != st.st_dev ||
            named.st_ino != st.st_ino) {
            ::close(fd);
            continue;
        }
        Release();
        fd_ = fd;
        path_ = path;
        lockPath_ = lockPath;
        return Result::Taken;
    }
    return Result::Unavailable;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    // Removed while still locked: a window that opened the old lock file meanwhile
    // finds it unlocked but gone, and makes a new one.
    ::unlink(lockPath_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    lockPath_.clear();
}

}  // namespace korvane
