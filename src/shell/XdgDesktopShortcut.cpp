#include "shell/XdgDesktopShortcut.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/AppPaths.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "shell/XdgTexts.h"

namespace korvane {

std::optional<std::string> XdgDesktopShortcut::DesktopFolder() {
    if (places_.desktopFolder.empty()) return std::nullopt;
    return places_.desktopFolder;
}

bool XdgDesktopShortcut::FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool XdgDesktopShortcut::CreateShortcut(const std::string& shortcutPath, const std::string& target,
                                        const std::string& description) {
    // A new account may not have its desktop folder yet; the user asked for the shortcut.
    if (!MakeFolders(FolderOf(shortcutPath))) return false;
    // Our own file: a link in its place is replaced, not written through.
    AtomicFile file(shortcutPath, FileKind::OwnFile);
    if (file.Open() != 0 || file.Append(ShortcutText(target, description)) != 0) return false;
    // Made executable (a launcher the desktop trusts) before it takes the link's place.
    if (chmod(file.TempPath().c_str(), 0755) != 0) return false;
    return file.Commit() == 0;
}

bool XdgDesktopShortcut::RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

}  // namespace korvane
