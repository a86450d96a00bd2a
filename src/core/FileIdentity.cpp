/*
 * Identifies files by device and inode, so an output is kept from replacing its input and a path
 * can be checked for change between two looks.
 */
#include "core/FileIdentity.h"

#include <sys/stat.h>

#include "core/FileErrors.h"

namespace korvane {

bool IsSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat first {};
    struct stat second {};
    // Only the first path must be a regular file; equal device and inode make the second that same
    // file.
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           S_ISREG(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int InputAsOutputError(const std::string& output, const std::string& input) {
    return IsSameFile(output, input) ? kSameAsInputError : 0;
}

bool FileStamp::operator==(const FileStamp& o) const {
    auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           same(modified, o.modified) && same(changed, o.changed);
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    // Any stat failure gives the default stamp, so a missing and an unreadable file compare equal.
    if (stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

}  // namespace korvane
