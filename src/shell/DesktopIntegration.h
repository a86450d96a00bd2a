#pragma once

#include <vector>

#include "core/AppPaths.h"
#include "core/SettingsStore.h"
#include "core/UserPrompt.h"
#include "shell/ShellRegistration.h"
#include "shell/ToolRunner.h"
#include "shell/XdgPlaces.h"
#include "shell/XdgRegistry.h"

namespace korvane {

// Everything the registration on a freedesktop system needs besides the prompt and the
// settings.
struct DesktopIntegration {
    ShellSetup setup;  // its shortcut file name is the launcher's, "Korvane.desktop"
    XdgPlaces places;
    std::vector<XdgIcon> icons;

    // The running program in the user's environment.
    static DesktopIntegration ForThisProgram(std::vector<XdgIcon> icons);
};

// Registration at every start: the algorithm against the freedesktop registry, then its
// outcome written to the user's folders and settings.
void RegisterDesktopIntegration(const DesktopIntegration& integration, SettingsStore& settings,
                                UserPrompt& prompt, ToolRunner& tools);

// The uninstall switch: removes what registration wrote (the program files and the data
// folder stay).
void UnregisterDesktopIntegration(const DesktopIntegration& integration, SettingsStore& settings,
                                  ToolRunner& tools);

// Creates "Daten" in the program folder with every missing folder above it; false when
// it does not exist afterwards (nobody is told: the master data commands report it).
bool EnsureDataFolder(const AppPaths& paths);

}  // namespace korvane
