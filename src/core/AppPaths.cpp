/*
 * Finds the running program and its program folder on Linux, and creates folders and private files
 * for the program's data. SystemAppPaths reads /proc/self/exe and passes that file's folder to
 * ProgramFolderFor, which picks KORVANE_HOME, a writable folder outside /usr, XDG_DATA_HOME or
 * HOME, in that order.
 */
#include "core/AppPaths.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include "core/Text.h"

namespace korvane {

namespace {
std::string WithSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
}  // namespace

std::string ExecutablePath() {
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length n.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

bool IsSystemInstallFolder(const std::string& exeFolder) {
    // rfind from position 0 is a prefix test: "/usr/local/bin/" matches, "/opt/usr/" does not.
    return exeFolder.rfind("/usr/", 0) == 0;
}

std::string SystemAppPaths::ExecutableFolder() const {
    std::string exe = ExecutablePath();
    return exe.empty() ? std::string() : FolderOf(exe);
}

std::string SystemAppPaths::ProgramFolder() const {
    return ProgramFolderFor(ExecutableFolder());
}

std::string ProgramFolderFor(const std::string& exe) {
    if (const char* home = std::getenv("KORVANE_HOME"); home && *home) return WithSlash(home);
    if (!exe.empty() && !IsSystemInstallFolder(exe) && access(exe.c_str(), W_OK) == 0) return exe;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return WithSlash(xdg) + "korvane/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return WithSlash(home) + ".local/share/korvane/";
    // With no environment folder set, the executable's folder is returned even when it is not
    // writable, or empty when it is unknown.
    return exe;
}

FixedAppPaths::FixedAppPaths(std::string folder, std::string exeFolder)
    : folder_(WithSlash(std::move(folder))), exeFolder_(std::move(exeFolder)) {}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string current;
    size_t pos = 0;
    // The loop runs once past the last slash so the full path is made too: "a/b" makes "a", then
    // "a/b"; a leading '/' gives an empty first piece, which is skipped.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        current = path.substr(0, next);
        if (!current.empty()) {
            // EEXIST counts as success even for a file of that name; the stat below decides
            // whether a folder stands there.
            if (mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        pos = next + 1;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakePrivateFolder(const std::string& path) {
    return MakeFolders(path) && chmod(path.c_str(), 0700) == 0;
}

bool MakePrivateFile(const std::string& path) {
    return chmod(path.c_str(), 0600) == 0;
}

}  // namespace korvane
