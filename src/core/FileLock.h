#pragma once

#include <string>

namespace korvane {

// Says that a data file is open in a window: a lock file beside it (".<name>.lock")
// that the window holds an advisory lock on while the file is open. Another window,
// of this user or of another one on a shared folder, finds it locked. The lock ends
// with the process, so a crash leaves at most an unlocked lock file, which the next
// window takes over.
class FileLock {
public:
    enum class Result {
        Taken,          // the file is ours now
        HeldElsewhere,  // another window holds it
        Unavailable,    // no lock file can be made there (a folder that takes no new file)
    };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock of the file at `path`, giving up the one held before (unless it is
    // the same file, which stays held).
    Result Take(const std::string& path);
    // Gives the lock up and removes its lock file.
    void Release();
    const std::string& Path() const { return path_; }

private:
    std::string path_;  // the data file
    std::string lockPath_;
    int fd_ = -1;
};

// The lock file's path for a data file.
std::string LockFilePath(const std::string& path);

}  // namespace korvane
