#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace korvane::test {

// A fresh folder below the system's temporary folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-md-XXXXXX");
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Path of a file inside, with a trailing '/' for a folder name ending in '/'.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string path = File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::string path_;
};

inline std::string FixturePath(const std::string& name) {
    return std::string(KORVANE_TEST_DATA) + "/masterdata/" + name;
}

}  // namespace korvane::test
