#pragma once

#include <string>

namespace korvane {

// Whether two paths name one regular file: the same device and inode, so also through
// symbolic and hard links. A path that names no regular file is the same as nothing (a
// terminal may well be read from and written to).
bool IsSameFile(const std::string& a, const std::string& b);

// kSameAsInputError (core/FileErrors.h) when writing `output` would replace `input`, the
// file that was read; otherwise 0. A print or export must never destroy its data file.
int InputAsOutputError(const std::string& output, const std::string& input);

}  // namespace korvane
