#pragma once

#include <stdlib.h>

#include <cerrno>
#include <system_error>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test {

// A fresh private folder under the system's temporary folder, removed with everything in
// it when the object goes (also a folder whose rights a test took away). Path() ends in '/'.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error(
                "mkdtemp", pattern, std::error_code(errno, std::generic_category()));
        path_ = pattern + '/';
    }
    ~TempDir() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, ec);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    // The names in the folder (or in its subfolder `sub`), sorted: what a test left behind.
    std::vector<std::string> Names(const std::string& sub = {}) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_ + sub))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

// A temporary folder that lives until the test program ends, for fixtures that hand the
// path on (the program folder, a settings file). Ends in '/'.
inline std::string MakeTempFolder() {
    static std::vector<std::unique_ptr<TempDir>> folders;
    folders.push_back(std::make_unique<TempDir>());
    return folders.back()->Path();
}

}  // namespace korvane::test
