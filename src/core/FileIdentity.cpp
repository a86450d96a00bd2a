#include "core/FileIdentity.h"

#include <sys/stat.h>

#include "core/FileErrors.h"

namespace korvane {

bool IsSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           S_ISREG(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int InputAsOutputError(const std::string& output, const std::string& input) {
    return IsSameFile(output, input) ? kSameAsInputError : 0;
}

}  // namespace korvane
