#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/SettingsStore.h"
#include "shell/Registry.h"
#include "shell/ToolRunner.h"
#include "shell/XdgPlaces.h"

namespace korvane {

// One size of the program icon, as PNG bytes.
struct XdgIcon {
    int size = 0;
    std::string png;
};

// The registry of the desktop integration on a freedesktop system, so that the one
// registration algorithm decides here as on Windows. The keys start as the user's
// files and settings show them, live in memory while the algorithm runs, and Apply
// makes the files and settings follow them:
//
// - classes root ".krv": the MIME package in the user's data folder;
// - classes root "krvfile\shell\open\command": the application entry and the icons; its
//   value, the open command, names the program, so a moved program rewrites the entry;
// - current user "Software\KRV": "Version" and "Build" in the settings store;
// - every other classes-root key has no file of its own and lasts for the run.
//
// Local-machine keys are refused (the program never writes system folders at run
// time), and so are classes-root changes while the package's system-wide entries are
// installed: the user needs no copies of them.
class XdgRegistry : public Registry {
public:
    XdgRegistry(XdgPlaces places, std::vector<XdgIcon> icons, SettingsStore& settings,
                bool systemWide);

    RegistryStatus CreateKey(RegistryRoot root, const std::string& path) override;
    RegistryStatus OpenKey(RegistryRoot root, const std::string& path) override;
    RegistryStatus SetString(RegistryRoot root, const std::string& path, const std::string& name,
                             const std::string& data) override;
    RegistryStatus SetDword(RegistryRoot root, const std::string& path, const std::string& name,
                            std::uint32_t data) override;
    std::optional<RegistryValue> ReadValue(RegistryRoot root, const std::string& path,
                                           const std::string& name) override;
    std::optional<std::vector<std::string>> EnumerateSubkeys(RegistryRoot root,
                                                             const std::string& path) override;
    RegistryStatus DeleteKey(RegistryRoot root, const std::string& path) override;
    RegistryStatus DeleteValue(RegistryRoot root, const std::string& path,
                               const std::string& name) override;

    // Writes and removes files and settings as the keys say, and refreshes the caches
    // whose files changed. Failures are silent, as the algorithm's are.
    void Apply(ToolRunner& tools);

private:
    using Key = std::pair<RegistryRoot, std::string>;

    bool Writable(RegistryRoot root) const;
    void AddKey(RegistryRoot root, const std::string& path);
    bool ApplyMimePackage();
    bool ApplyDesktopEntry();
    void ApplySettings();

    XdgPlaces places_;
    std::vector<XdgIcon> icons_;
    SettingsStore& settings_;
    bool systemWide_;
    std::map<Key, std::map<std::string, RegistryValue>> keys_;
    bool hadVersion_ = false;
    bool hadBuild_ = false;
};

// True when the package's entries exist in one of the system data folders.
bool SystemWideEntriesInstalled(const XdgPlaces& places);

}  // namespace korvane
