/*
 * Connects the shared shell registration to a freedesktop system. ForThisProgram gathers the
 * program path, the XDG places and the icons. Registering and unregistering each build an
 * XdgRegistry and an XdgDesktopShortcut over the same places and run the shared algorithm against
 * them. Only after that do they call Apply with the tool runner.
 */
#include "shell/DesktopIntegration.h"

#include "shell/XdgDesktopShortcut.h"

namespace korvane {

DesktopIntegration DesktopIntegration::ForThisProgram(std::vector<XdgIcon> icons) {
    DesktopIntegration integration;
    integration.setup.programPath = ExecutablePath();
    // Replaces the default shortcut name, so the desktop shortcut is written as a launcher file.
    integration.setup.shortcutFileName = "Korvane.desktop";
    integration.places = XdgPlaces::FromEnvironment();
    integration.icons = std::move(icons);
    return integration;
}

void RegisterDesktopIntegration(const DesktopIntegration& integration, SettingsStore& settings,
                                UserPrompt& prompt, ToolRunner& tools) {
    XdgRegistry registry(integration.places, integration.icons, settings,
                         SystemWideEntriesInstalled(integration.places));
    XdgDesktopShortcut desktop(integration.places);
    // Apply is called after the algorithm has made all its calls on the registry.
    RegisterShellEntries(registry, desktop, prompt, integration.setup);
    registry.Apply(tools);
}

void UnregisterDesktopIntegration(const DesktopIntegration& integration, SettingsStore& settings,
                                  ToolRunner& tools) {
    XdgRegistry registry(integration.places, integration.icons, settings,
                         SystemWideEntriesInstalled(integration.places));
    XdgDesktopShortcut desktop(integration.places);
    UnregisterShellEntries(registry, desktop, integration.setup);
    registry.Apply(tools);
}

bool EnsureDataFolder(const AppPaths& paths) {
    return MakePrivateFolder(paths.DataFolder());
}

}  // namespace korvane
