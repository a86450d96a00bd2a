/*
 * Keeps registry-style keys and values in memory so the shared registration algorithm can read and
 * change them through the Registry interface, then makes files and settings follow them. The
 * constructor seeds the map from what an earlier start left: the MIME package and desktop entry
 * found below dataHome, and the registered version and build in the settings store. CreateKey,
 * SetString, SetDword and the deletions change only the map, and Writable refuses some roots.
 * Apply must come last: it syncs the settings first, then writes or removes the MIME package,
 * desktop entry and icons, and runs the matching cache tool for each file that changed.
 */
#include "shell/XdgRegistry.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/AppPaths.h"
#include "core/AtomicFile.h"
#include "core/SettingsKeys.h"
#include "core/Text.h"
#include "core/WholeFile.h"
#include "shell/ShellRegistration.h"
#include "shell/XdgTexts.h"

namespace korvane {
namespace {

// The key whose default value holds the open command. Its presence decides whether the desktop
// entry and icons are written or removed.
const std::string kOpenCommandKey = std::string(shellkeys::kFileType) + "\\shell\\open\\command";

// stat follows symbolic links, so a link to a missing file counts as absent. A folder counts as
// present.
bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// True when the file had to change. The file is ours: a symbolic link (or anything else)
// in its place is replaced by our own file, never written through, so that another file
// the link points to stays as it is and the removal deletes what registration wrote.
bool WriteIfDifferent(const std::string& path, const std::string& bytes) {
    // lstat does not follow links. The write is skipped only for a regular file whose bytes
    // already match; an unreadable file is rewritten.
    struct stat st {};
    WholeFile current;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && current.Read(path) == 0 &&
        current.View() == bytes)
        return false;
    // A false result here also means nothing was written, so the caller runs no cache tool.
    if (!MakeFolders(FolderOf(path))) return false;
    return WriteFileAtomically(path, bytes, nullptr, FileKind::OwnFile) == 0;
}

// Gives false for a file that was already missing, so removing nothing triggers no cache refresh.
bool RemoveIfPresent(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

// The program path inside an open command (the path, a blank and "%1" in quotes).
std::optional<std::string> ProgramOfOpenCommand(const std::string& command) {
    // For example, the command /usr/bin/korvane "%1" gives /usr/bin/korvane. A command that is
    // only the suffix, or any other form, gives nullopt.
    const std::string suffix = " \"%1\"";
    if (command.size() <= suffix.size() ||
        command.compare(command.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    return command.substr(0, command.size() - suffix.size());
}

}  // namespace

// Both files must lie in the same data folder. A package split across two folders does not count.
bool SystemWideEntriesInstalled(const XdgPlaces& places) {
    for (const std::string& dir : places.dataDirs) {
        if (FileExists(dir + "/applications/korvane.desktop") &&
            FileExists(dir + "/mime/packages/korvane.xml"))
            return true;
    }
    return false;
}

XdgRegistry::XdgRegistry(XdgPlaces places, std::vector<XdgIcon> icons, SettingsStore& settings,
                         bool systemWide)
    : places_(std::move(places)),
      icons_(std::move(icons)),
      settings_(settings),
      systemWide_(systemWide) {
    // What an earlier start left, so that the removal finds it. The values of the file
    // keys are not needed: registration writes them anew.
    if (!places_.dataHome.empty() && FileExists(places_.MimePackage())) {
        // AddKey also creates every parent key, so EnumerateSubkeys and DeleteKey see the same
        // tree the algorithm would build.
        AddKey(kClasses, shellkeys::kFileExtension);
        AddKey(kClasses, shellkeys::kFileType);
    }
    if (!places_.dataHome.empty() && FileExists(places_.DesktopEntry()))
        AddKey(kClasses, kOpenCommandKey);

    // An empty setting counts as absent. hadVersion_ and hadBuild_ remember what existed, so
    // ApplySettings removes only those.
    const std::string version = settings::kRegisteredVersion.Read(settings_);
    const std::string build = settings::kRegisteredBuild.Read(settings_);
    hadVersion_ = !version.empty();
    hadBuild_ = !build.empty();
    if (hadVersion_ || hadBuild_) {
        AddKey(kUser, shellkeys::kProgram);
        // The values are seeded so that ReadValue reports what is registered and the algorithm can
        // compare against it.
        auto& values = keys_[{kUser, shellkeys::kProgram}];
        if (hadVersion_) values["Version"] = version;
        if (hadBuild_) values["Build"] = build;
    }
}

// Reads are not restricted; only changes go through this check.
bool XdgRegistry::Writable(RegistryRoot root) const {
    if (root == RegistryRoot::LocalMachine) return false;
    if (root == kClasses && systemWide_) return false;
    return true;
}

// Adds the key and each ancestor without a writability check. For example, "a\b\c" creates "a",
// "a\b" and "a\b\c". Keys that already exist keep their values.
void XdgRegistry::AddKey(RegistryRoot root, const std::string& path) {
    for (std::size_t end = path.find('\\'); end != std::string::npos;
         end = path.find('\\', end + 1))
        keys_[{root, path.substr(0, end)}];
    keys_[{root, path}];
}

RegistryStatus XdgRegistry::CreateKey(RegistryRoot root, const std::string& path) {
    if (!Writable(root)) return RegistryStatus::AccessDenied;
    AddKey(root, path);
    return RegistryStatus::Ok;
}

// Only the constructor and CreateKey add keys, and CreateKey refuses the local machine, so such
// keys are never found.
RegistryStatus XdgRegistry::OpenKey(RegistryRoot root, const std::string& path) {
    return keys_.count({root, path}) ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

RegistryStatus XdgRegistry::SetString(RegistryRoot root, const std::string& path,
                                      const std::string& name, const std::string& data) {
    if (!Writable(root)) return RegistryStatus::AccessDenied;
    auto key = keys_.find({root, path});
    if (key == keys_.end()) return RegistryStatus::NotFound;
    // Replaces any earlier value of that name, whatever its type.
    key->second[name] = data;
    return RegistryStatus::Ok;
}

RegistryStatus XdgRegistry::SetDword(RegistryRoot root, const std::string& path,
                                     const std::string& name, std::uint32_t data) {
    if (!Writable(root)) return RegistryStatus::AccessDenied;
    auto key = keys_.find({root, path});
    if (key == keys_.end()) return RegistryStatus::NotFound;
    key->second[name] = data;
    return RegistryStatus::Ok;
}

std::optional<RegistryValue> XdgRegistry::ReadValue(RegistryRoot root, const std::string& path,
                                                    const std::string& name) {
    auto key = keys_.find({root, path});
    if (key == keys_.end()) return std::nullopt;
    auto value = key->second.find(name);
    if (value == key->second.end()) return std::nullopt;
    return value->second;
}

std::optional<std::vector<std::string>> XdgRegistry::EnumerateSubkeys(RegistryRoot root,
                                                                      const std::string& path) {
    // Returns immediate child names only, or nullopt when the key itself does not exist.
    if (!keys_.count({root, path})) return std::nullopt;
    std::vector<std::string> names;
    const std::string prefix = path + "\\";
    // The map is ordered by root, then path. All paths that start with the prefix form one
    // contiguous run beginning at lower_bound, and the loop stops at the first key outside it. For
    // example, under "krvfile" the keys "krvfile\shell" and "krvfile\shell\open" yield just
    // "shell".
    for (auto it = keys_.lower_bound({root, prefix}); it != keys_.end(); ++it) {
        if (it->first.first != root || it->first.second.rfind(prefix, 0) != 0) break;
        std::string rest = it->first.second.substr(prefix.size());
        if (rest.find('\\') == std::string::npos) names.push_back(rest);
    }
    return names;
}

RegistryStatus XdgRegistry::DeleteKey(RegistryRoot root, const std::string& path) {
    if (!Writable(root)) return RegistryStatus::AccessDenied;
    if (!keys_.count({root, path})) return RegistryStatus::NotFound;
    // A key with subkeys is not removed, so deletion has to go bottom-up. The dereference is sound
    // because the key was just found.
    if (!EnumerateSubkeys(root, path)->empty()) return RegistryStatus::Failed;
    keys_.erase({root, path});
    return RegistryStatus::Ok;
}

RegistryStatus XdgRegistry::DeleteValue(RegistryRoot root, const std::string& path,
                                        const std::string& name) {
    if (!Writable(root)) return RegistryStatus::AccessDenied;
    auto key = keys_.find({root, path});
    // erase returns the number of values removed, so 0 means the value was not there.
    if (key == keys_.end() || !key->second.erase(name)) return RegistryStatus::NotFound;
    return RegistryStatus::Ok;
}

// Returns true only when the file changed on disk, which is the cue to run update-mime-database.
bool XdgRegistry::ApplyMimePackage() {
    if (keys_.count({kClasses, shellkeys::kFileExtension}))
        return WriteIfDifferent(places_.MimePackage(), MimePackageText());
    return RemoveIfPresent(places_.MimePackage());
}

bool XdgRegistry::ApplyDesktopEntry() {
    if (keys_.count({kClasses, kOpenCommandKey})) {
        // The open command is the key's default value, whose name is empty. A DWORD there counts
        // as having no command.
        std::optional<RegistryValue> command = ReadValue(kClasses, kOpenCommandKey, "");
        const std::string* text = command ? std::get_if<std::string>(&*command) : nullptr;
        std::optional<std::string> program = text ? ProgramOfOpenCommand(*text) : std::nullopt;
        // A key without its command (only read from the files) leaves the files alone.
        if (!program) return false;
        bool changed = WriteIfDifferent(places_.DesktopEntry(), DesktopEntryText(*program));
        // Icon write results are ignored. Only a change to the entry itself triggers
        // update-desktop-database.
        for (const XdgIcon& icon : icons_) WriteIfDifferent(places_.Icon(icon.size), icon.png);
        return changed;
    }
    // Icons are removed before the entry. Only the entry's removal decides the return value.
    for (const XdgIcon& icon : icons_) RemoveIfPresent(places_.Icon(icon.size));
    return RemoveIfPresent(places_.DesktopEntry());
}

void XdgRegistry::ApplySettings() {
    auto key = keys_.find({kUser, shellkeys::kProgram});
    const TextSetting* const entries[] = {&settings::kRegisteredVersion,
                                          &settings::kRegisteredBuild};
    const bool had[] = {hadVersion_, hadBuild_};
    // One pass each for version and build, in the same order as the had array.
    for (int i = 0; i < 2; ++i) {
        const TextSetting& setting = *entries[i];
        std::optional<RegistryValue> value;
        if (key != keys_.end()) value = ReadValue(kUser, shellkeys::kProgram, setting.name);
        if (value) {
            // A DWORD value is stored as its decimal text. For example, 5 becomes "5".
            std::string text = std::holds_alternative<std::string>(*value)
                                   ? std::get<std::string>(*value)
                                   : std::to_string(std::get<std::uint32_t>(*value));
            // Writes only when the text differs, so an unchanged registration leaves the settings
            // file untouched.
            if (setting.Read(settings_) != text) setting.Write(settings_, text);
        } else if (had[i]) {
            // Only what was there is removed: the removal must not create a settings file.
            settings_.Remove(setting.section, setting.name);
        }
    }
}

void XdgRegistry::Apply(ToolRunner& tools) {
    ApplySettings();
    // Settings are synced even for a system-wide install. Files below the user's data folder are
    // written only when it is known and the install is not system-wide.
    if (systemWide_ || places_.dataHome.empty()) return;
    if (ApplyMimePackage()) tools.Run({"update-mime-database", places_.dataHome + "/mime"});
    if (ApplyDesktopEntry())
        tools.Run({"update-desktop-database", places_.dataHome + "/applications"});
}

}  // namespace korvane
