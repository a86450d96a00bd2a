/*
 * Writes and removes the program's shell entries through the abstract Registry and
 * DesktopShortcut, so any platform that implements them can run the same steps. Registration
 * creates each key group and fills it only when CreateKey reports Ok, and it reads the stored
 * build before overwriting it, so the shortcut offer depends on the previous start. Unregistration
 * walks the same keys deepest first. It deletes through DeleteLeafKey, so any key that still has
 * subkeys is left in place.
 */
#include "shell/ShellRegistration.h"

#include <cctype>
#include <climits>
#include <cstdint>

namespace korvane {
namespace {

using shellkeys::kApplicationName;

std::string Join(const std::string& key, const std::string& sub) {
    return key + "\\" + sub;
}

// A numeric value reads as its decimal text, a missing one as empty.
std::string ReadAsText(Registry& registry, RegistryRoot root, const std::string& key,
                       const std::string& name) {
    // A missing or unreadable value gives empty text, and registration takes empty text as the
    // first start.
    std::optional<RegistryValue> value = registry.ReadValue(root, key, name);
    if (!value) return {};
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    return std::to_string(std::get<std::uint32_t>(*value));
}

// The integer a C runtime reads from the start of a text: blanks, a sign, digits;
// anything else gives 0, so a garbled build counts as a different build.
long long LeadingInteger(const std::string& text) {
    // Example: "  12abc" gives 12, "-3" gives -3, and "abc" gives 0.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Once n reaches LLONG_MAX / 10, further digits are read but no longer added, so a long
        // digit run cannot overflow.
        if (n < LLONG_MAX / 10) n = n * 10 + (text[i] - '0');
    }
    return negative ? -n : n;
}

std::string WithTrailingSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    // A Windows folder keeps its backslashes; every other one takes a slash.
    return folder + (folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos
                         ? "\\"
                         : "/");
}

void OfferDesktopShortcut(DesktopShortcut& desktop, UserPrompt& prompt, const ShellSetup& setup) {
    // A declined prompt ends the offer before anything is looked up or written.
    if (!prompt.Ask("", "Verknüpfung auf dem Desktop erstellen?")) return;

    std::optional<std::string> folder = desktop.DesktopFolder();
    if (!folder || folder->empty()) return;
    // A shortcut is only created for a program file that exists at setup.programPath; the result
    // of CreateShortcut is not checked.
    if (!desktop.FileExists(setup.programPath)) return;
    desktop.CreateShortcut(WithTrailingSeparator(*folder) + setup.shortcutFileName,
                           setup.programPath, kApplicationName);
}

// Deletes the key only when it exists and has no subkeys.
void DeleteLeafKey(Registry& registry, RegistryRoot root, const std::string& key) {
    std::optional<std::vector<std::string>> subkeys = registry.EnumerateSubkeys(root, key);
    // A missing or unreadable key (nullopt) and a key with any subkey are both left alone.
    if (!subkeys || !subkeys->empty()) return;
    registry.DeleteKey(root, key);
}

}  // namespace

std::string ProgramFolder(const std::string& programPath) {
    std::size_t last = programPath.find_last_of("/\\");
    // Example: "C:\\P\\KRV.exe" gives "C:\\P"; a path without any separator gives empty text.
    return last == std::string::npos ? std::string() : programPath.substr(0, last);
}

std::string OpenCommand(const std::string& programPath) {
    return programPath + " \"%1\"";
}

std::string UninstallCommand(const std::string& programPath) {
    return programPath + " /unregister";
}

void RegisterShellEntries(Registry& registry, DesktopShortcut& desktop, UserPrompt& prompt,
                          const ShellSetup& setup) {
    using namespace shellkeys;
    const std::string openCommand = OpenCommand(setup.programPath);

    // Each group is written only when its key exists afterwards, so a root the process cannot
    // write to skips just that group while the rest is still written.
    if (registry.CreateKey(kClasses, kEditCommand) == RegistryStatus::Ok)
        registry.SetString(kClasses, kEditCommand, "", openCommand);

    const std::string uninstall = Join(kUninstall, kApplicationName);
    if (registry.CreateKey(kMachine, uninstall) == RegistryStatus::Ok) {
        registry.SetString(kMachine, uninstall, "DisplayName", kApplicationName);
        registry.SetString(kMachine, uninstall, "UninstallString",
                           UninstallCommand(setup.programPath));
        registry.SetString(kMachine, uninstall, "Contact", setup.contact);
        registry.SetString(kMachine, uninstall, "HelpLink", setup.helpLink);
        registry.SetString(kMachine, uninstall, "HelpTelephone", setup.helpTelephone);
        registry.SetString(kMachine, uninstall, "Comments", kApplicationName);
        // Both flags are stored as DWORD 1, not as strings.
        registry.SetDword(kMachine, uninstall, "NoModify", 1);
        registry.SetDword(kMachine, uninstall, "NoRepair", 1);
    }

    const std::string appPath = Join(kAppPaths, kProgramFileName);
    if (registry.CreateKey(kMachine, appPath) == RegistryStatus::Ok) {
        registry.SetString(kMachine, appPath, "", setup.programPath);
        registry.SetString(kMachine, appPath, "Path", ProgramFolder(setup.programPath));
    }

    // The build stored by the last start is compared before it is overwritten below.
    const std::string lastBuild = ReadAsText(registry, kUser, kProgram, "Build");
    // Example: a stored "12" against build 13 offers the shortcut, a stored "13" does not, and a
    // missing value (first start) never does.
    if (!lastBuild.empty() && LeadingInteger(lastBuild) != setup.build)
        OfferDesktopShortcut(desktop, prompt, setup);

    // This write comes after the comparison, so the offer is made once per change of build.
    if (registry.CreateKey(kUser, kProgram) == RegistryStatus::Ok) {
        registry.SetString(kUser, kProgram, "Version", setup.version);
        registry.SetString(kUser, kProgram, "Build", std::to_string(setup.build));
    }

    if (registry.CreateKey(kClasses, kFileExtension) == RegistryStatus::Ok) {
        registry.SetString(kClasses, kFileExtension, "", kFileType);
        registry.SetString(kClasses, kFileExtension, "Content Type", kContentType);
    }
    if (registry.CreateKey(kClasses, kFileType) == RegistryStatus::Ok)
        registry.SetString(kClasses, kFileType, "", kFileTypeDescription);
    const std::string shell = Join(kFileType, "shell");
    const std::string open = Join(shell, "open");
    const std::string command = Join(open, "command");
    // The results are not checked, since CreateKey on the command key creates any parent that is
    // still missing.
    registry.CreateKey(kClasses, shell);
    registry.CreateKey(kClasses, open);
    if (registry.CreateKey(kClasses, command) == RegistryStatus::Ok)
        registry.SetString(kClasses, command, "", openCommand);
}

void UnregisterShellEntries(Registry& registry, DesktopShortcut& desktop, const ShellSetup& setup) {
    using namespace shellkeys;
    const std::string shell = Join(kFileType, "shell");
    const std::string open = Join(shell, "open");
    // Deepest first: if the command key cannot be deleted, open still has a subkey and stays, and
    // so do the keys above it.
    for (const std::string& key :
         {Join(open, "command"), open, shell, std::string(kFileType), std::string(kFileExtension)})
        DeleteLeafKey(registry, kClasses, key);

    // The edit command and its parents up to the program's own key below "Applications".
    std::string key = kEditCommand;
    const std::string top = Join("Applications", kProgramFileName);
    while (true) {
        DeleteLeafKey(registry, kClasses, key);
        if (key == top) break;
        // Strips the last part each round: Command, Edit, Shell, then "Applications\\KRV.exe",
        // which ends the loop.
        key = key.substr(0, key.find_last_of('\\'));
    }

    DeleteLeafKey(registry, kMachine, Join(kUninstall, kApplicationName));
    DeleteLeafKey(registry, kMachine, Join(kAppPaths, kProgramFileName));

    // Registration writes the current user's key; a machine-wide copy goes as well.
    DeleteLeafKey(registry, kUser, kProgram);
    // Deleting a key that is absent is harmless here, because DeleteLeafKey skips it.
    DeleteLeafKey(registry, kMachine, kProgram);

    std::optional<std::string> folder = desktop.DesktopFolder();
    if (!folder || folder->empty()) return;
    const std::string shortcut = WithTrailingSeparator(*folder) + setup.shortcutFileName;
    // The shortcut path is built the same way as in OfferDesktopShortcut, so it removes the file
    // that function created.
    if (desktop.FileExists(shortcut)) desktop.RemoveFile(shortcut);
}

}  // namespace korvane
