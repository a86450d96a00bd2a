#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/Text.h"

namespace korvane {

namespace {

// The file a write replaces: the target of a symbolic link rather than the link.
std::string ResolvedTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

int AtomicFile::Open() {
    if (fd_ >= 0) return 0;
    target_ = ResolvedTarget(path_);
    struct stat st {};
    bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    if (exists && access(target_.c_str(), W_OK) != 0) return errno;

    std::string folder = FolderOf(target_);
    // Created like any new file (the process umask applies), under a name of its own.
    for (unsigned attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        tempPath_ = Format("%s.korvane-write-%ld-%u", folder.empty() ? "./" : folder.c_str(),
                           static_cast<long>(getpid()), attempt);
        fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        int error = errno;
        tempPath_.clear();
        return error;
    }
    size_ = 0;
    if (exists && fchmod(fd_, st.st_mode & 07777) != 0) {
        int error = errno;
        Discard();
        return error;
    }
    return 0;
}

int AtomicFile::Append(std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        left -= static_cast<size_t>(n);
        size_ += static_cast<uint64_t>(n);
    }
    return 0;
}

int AtomicFile::Restart() {
    if (fd_ < 0) return EBADF;
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return errno;
    size_ = 0;
    return 0;
}

int AtomicFile::Commit() {
    if (fd_ < 0) return EBADF;
    int error = 0;
    if (fsync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && !error) error = errno;
    fd_ = -1;
    if (!error && std::rename(tempPath_.c_str(), target_.c_str()) != 0) error = errno;
    if (error) {
        Discard();
        return error;
    }
    tempPath_.clear();
    // Make the rename itself durable.
    std::string folder = FolderOf(target_);
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return 0;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    size_ = 0;
}

int WriteFileAtomically(const std::string& path, std::string_view bytes, bool* opened) {
    AtomicFile file(path);
    int error = file.Open();
    if (opened) *opened = error == 0;
    if (error) return error;
    if ((error = file.Append(bytes)) != 0) return error;
    return file.Commit();
}

}  // namespace korvane
