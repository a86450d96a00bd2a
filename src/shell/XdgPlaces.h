#pragma once

#include <string>
#include <vector>

namespace korvane {

// The freedesktop folders the desktop integration uses. The program writes only below
// the user's own data folder and desktop; the system data folders are only read.
struct XdgPlaces {
    std::string dataHome;               // $XDG_DATA_HOME, else ~/.local/share
    std::vector<std::string> dataDirs;  // $XDG_DATA_DIRS, else /usr/local/share and /usr/share
    std::string desktopFolder;          // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop

    // From the environment; folders that cannot be determined stay empty.
    static XdgPlaces FromEnvironment();

    std::string MimePackage() const;   // <dataHome>/mime/packages/korvane.xml
    std::string DesktopEntry() const;  // <dataHome>/applications/korvane.desktop
    // <dataHome>/icons/hicolor/<size>x<size>/apps/korvane.png
    std::string Icon(int size) const;
};

// The desktop folder named in a user-dirs.dirs text (XDG_DESKTOP_DIR="$HOME/Desktop");
// empty when the text names none.
std::string DesktopFolderFromUserDirs(const std::string& userDirsText, const std::string& home);

}  // namespace korvane
