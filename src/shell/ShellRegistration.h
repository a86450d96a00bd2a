#pragma once

#include <string>

#include "core/UserPrompt.h"
#include "core/Version.h"
#include "shell/DesktopShortcut.h"
#include "shell/Registry.h"

namespace korvane {

// The registry layout of the desktop integration. A platform without a registry maps
// these keys onto its own files.
namespace shellkeys {
inline constexpr const char* kApplicationName = "Korvane";
inline constexpr const char* kProgramFileName = "KRV.exe";
inline constexpr const char* kEditCommand = "Applications\\KRV.exe\\Shell\\Edit\\Command";
inline constexpr const char* kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
inline constexpr const char* kProgram = "Software\\KRV";
inline constexpr const char* kFileExtension = ".krv";
inline constexpr const char* kFileType = "krvfile";
inline constexpr const char* kContentType = "krv/krv";
inline constexpr const char* kFileTypeDescription = "Korvane Resultatendatei";
}  // namespace shellkeys

// What the registration writes besides the fixed names.
struct ShellSetup {
    std::string programPath;  // full path of the running program file
    std::string version = std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor);
    int build = kProgramBuild;
    // The maker's contact data in the uninstall entry.
    std::string contact = "Dornhal Software Engineering";
    std::string helpLink;
    std::string helpTelephone;
    std::string shortcutFileName = "Korvane.lnk";
};

// The folder part of a program path, without its last separator.
std::string ProgramFolder(const std::string& programPath);
// The program path, a blank and "%1" in double quotation marks.
std::string OpenCommand(const std::string& programPath);
// The program path followed by " /unregister".
std::string UninstallCommand(const std::string& programPath);

// Writes every entry of the desktop integration, so that they name the program's
// current location, and offers the desktop shortcut once after a change of build
// (never on the very first start). Failures are silent: without administrator rights
// the machine-wide entries are skipped and the rest is still written.
void RegisterShellEntries(Registry& registry, DesktopShortcut& desktop, UserPrompt& prompt,
                          const ShellSetup& setup);

// Removes the entries again, deepest key first. A key that still has subkeys (someone
// else's entries) stays, and so do the keys above it; missing keys are ignored.
void UnregisterShellEntries(Registry& registry, DesktopShortcut& desktop, const ShellSetup& setup);

}  // namespace korvane
