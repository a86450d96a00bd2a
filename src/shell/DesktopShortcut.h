#pragma once

#include <optional>
#include <string>

namespace korvane {

// The shortcut on the desktop and the few file operations around it.
class DesktopShortcut {
public:
    virtual ~DesktopShortcut() = default;

    // The desktop folder shared by all users; nullopt when it cannot be determined.
    virtual std::optional<std::string> DesktopFolder() = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Writes a shortcut file that starts `target` without arguments.
    virtual bool CreateShortcut(const std::string& shortcutPath, const std::string& target,
                                const std::string& description) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
};

}  // namespace korvane
