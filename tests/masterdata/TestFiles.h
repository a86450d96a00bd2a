#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace korvane::test {

// Writes a file below a test folder, with the folders above it; returns its path.
inline std::string WriteIn(const TempDir& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string FixturePath(const std::string& name) {
    return std::string(KORVANE_TEST_DATA) + "/masterdata/" + name;
}

}  // namespace korvane::test
