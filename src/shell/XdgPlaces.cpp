/*
 * Resolves the freedesktop folders from the environment. HOME, XDG_DATA_HOME, XDG_DATA_DIRS and
 * XDG_CONFIG_HOME are read, and any value that is not absolute is dropped or replaced by its
 * default. The desktop folder comes from user-dirs.dirs under the config folder, with
 * "$HOME/Desktop" as the fallback. The path methods derive the MIME package, desktop entry and
 * icon file names from dataHome.
 */
#include "shell/XdgPlaces.h"

#include <cstdlib>
#include <sstream>

#include "core/WholeFile.h"

namespace korvane {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A lone "/" is kept, so the root never turns into empty text.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string DesktopFolderFromUserDirs(const std::string& userDirsText, const std::string& home) {
    std::istringstream lines(userDirsText);
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (std::getline(lines, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        // Lines with other keys, and comment lines, do not start with the key and are skipped.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // The file's own form: a quoted absolute path or one relative to "$HOME/".
        if (value.size() < 2 || value.front() != '"') continue;
        std::size_t close = value.find('"', 1);
        if (close == std::string::npos) continue;
        value = value.substr(1, close - 1);
        if (value.rfind("$HOME", 0) == 0) {
            // With no home, a "$HOME" value cannot be resolved, so the search stops with empty
            // text instead of trying later lines.
            if (home.empty()) return {};
            // Example: "$HOME/Schreibtisch" with home "/home/a" becomes "/home/a/Schreibtisch".
            value = home + value.substr(5);
        }
        // A value that is still relative is skipped, and later lines may still supply the folder.
        if (value.empty() || value.front() != '/') continue;
        return WithoutTrailingSlash(value);
    }
    return {};
}

XdgPlaces XdgPlaces::FromEnvironment() {
    XdgPlaces places;
    const std::string home = WithoutTrailingSlash(Env("HOME"));
    // A relative path in these variables does not count: XDG folders are absolute.
    std::string dataHome = Env("XDG_DATA_HOME");
    if (dataHome.empty() || dataHome.front() != '/')
        dataHome = home.empty() ? std::string() : home + "/.local/share";
    places.dataHome = WithoutTrailingSlash(dataHome);

    std::string dirs = Env("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::istringstream parts(dirs);
    // Example: "/opt/share::rel:/usr/share/" yields "/opt/share" and "/usr/share"; empty and
    // relative parts are dropped.
    for (std::string dir; std::getline(parts, dir, ':');)
        if (!dir.empty() && dir.front() == '/')
            places.dataDirs.push_back(WithoutTrailingSlash(dir));

    std::string configHome = Env("XDG_CONFIG_HOME");
    if (configHome.empty() || configHome.front() != '/')
        configHome = home.empty() ? std::string() : home + "/.config";
    if (!configHome.empty()) {
        WholeFile userDirs;
        if (userDirs.Read(configHome + "/user-dirs.dirs") == 0)
            places.desktopFolder = DesktopFolderFromUserDirs(std::string(userDirs.View()), home);
    }
    // Used when the file is missing, unreadable or has no usable entry.
    if (places.desktopFolder.empty() && !home.empty()) places.desktopFolder = home + "/Desktop";
    return places;
}

std::string XdgPlaces::MimePackage() const {
    return dataHome + "/mime/packages/korvane.xml";
}

std::string XdgPlaces::DesktopEntry() const {
    return dataHome + "/applications/korvane.desktop";
}

// Example: Icon(48) gives dataHome + "/icons/hicolor/48x48/apps/korvane.png".
std::string XdgPlaces::Icon(int size) const {
    const std::string s = std::to_string(size);
    return dataHome + "/icons/hicolor/" + s + "x" + s + "/apps/korvane.png";
}

}  // namespace korvane
