#pragma once

#include "shell/DesktopShortcut.h"
#include "shell/XdgPlaces.h"

namespace korvane {

// The desktop shortcut as a launcher file in the user's desktop folder.
class XdgDesktopShortcut : public DesktopShortcut {
public:
    explicit XdgDesktopShortcut(XdgPlaces places) : places_(std::move(places)) {}

    // The user's own desktop: a freedesktop system has no desktop shared by all users
    // that a program may write to.
    std::optional<std::string> DesktopFolder() override;
    bool FileExists(const std::string& path) override;
    // Executable, so that file managers start it instead of opening it as text.
    bool CreateShortcut(const std::string& shortcutPath, const std::string& target,
                        const std::string& description) override;
    bool RemoveFile(const std::string& path) override;

private:
    XdgPlaces places_;
};

}  // namespace korvane
