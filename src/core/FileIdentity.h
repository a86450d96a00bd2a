#pragma once

#include <sys/types.h>
#include <ctime>
#include <string>

namespace korvane {

// Whether two paths name one regular file: the same device and inode, so also through
// symbolic and hard links. A path that names no regular file is the same as nothing (a
// terminal may well be read from and written to).
bool IsSameFile(const std::string& a, const std::string& b);

// kSameAsInputError (core/FileErrors.h) when writing `output` would replace `input`, the
// file that was read; otherwise 0. A print or export must never destroy its data file.
int InputAsOutputError(const std::string& output, const std::string& input);

// What tells that a file changed since it was looked at: which file the path names
// (device and inode: a file replaced by a rename is another one), its size and its
// times. A path that names nothing is a state of its own.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& other) const;
};

// The stamp of the file a path names now (links followed).
FileStamp StampOf(const std::string& path);

}  // namespace korvane
