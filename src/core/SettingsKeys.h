#pragma once

#include <string>

#include "core/SettingsStore.h"

namespace korvane {

// Every persistent setting in one table: section, name, kind and default.
struct IntSetting {
    const char* section;
    const char* name;
    int fallback;
    int Read(const SettingsStore& s) const { return s.GetInt(section, name, fallback); }
    void Write(SettingsStore& s, int v) const { s.SetInt(section, name, v); }
};

struct TextSetting {
    const char* section;
    const char* name;
    const char* fallback;
    std::string Read(const SettingsStore& s) const { return s.GetText(section, name, fallback); }
    void Write(SettingsStore& s, const std::string& v) const { s.SetText(section, name, v); }
};

namespace settings {
inline constexpr IntSetting kWindowStatus{"Windows", "Status", 0};
inline constexpr IntSetting kMainWndX{"Windows", "MainWndX", -1};
inline constexpr IntSetting kMainWndY{"Windows", "MainWndY", -1};
inline constexpr IntSetting kMainWndWidth{"Windows", "MainWndWidth", -1};
inline constexpr IntSetting kMainWndHeight{"Windows", "MainWndHeight", -1};
inline constexpr TextSetting kLastUpdateCheck{"Common", "LastUpdateCheck", ""};
inline constexpr IntSetting kUpdateCheckMode{"Common", "UpdateCheckMode", 1};
inline constexpr TextSetting kDataFolder{"Path", "File", ""};
inline constexpr IntSetting kPreviewPages{"Settings", "PreviewPages", 1};
// "Recent File List" holds "File1" .. "File4" (RecentFileList).
inline constexpr const char* kRecentFileSection = "Recent File List";
inline constexpr const char* kRecentFileEntry = "File%d";
// The window's look: the Qt widget style (empty: the platform's own), the toolbar
// layout (QMainWindow state, base64), the toolbar button style and the status bar.
inline constexpr TextSetting kThemeStyle{"Themes", "Style", ""};
inline constexpr TextSetting kCommandBarsState{"CommandBars", "State", ""};
inline constexpr IntSetting kToolButtonStyle{"CommandBars", "ToolButtonStyle", 0};
inline constexpr IntSetting kStatusBarVisible{"CommandBars", "StatusBar", 1};
// The rankings display: seconds a page stays, the lists shown (bit n: the n-th of the six
// rankings), the section whose list is shown too (0: none).
inline constexpr IntSetting kAnzeigeSekunden{"Anzeige", "Sekunden", 15};
inline constexpr IntSetting kAnzeigeListen{"Anzeige", "Listen", 63};
inline constexpr IntSetting kAnzeigeSektion{"Anzeige", "Sektion", 0};
// The live page: on or off, the folder it is written into, and the shortest time in
// seconds between two writes while the entry goes on.
inline constexpr IntSetting kLiveSeiteAn{"LiveSeite", "An", 0};
inline constexpr TextSetting kLiveSeiteOrdner{"LiveSeite", "Ordner", ""};
inline constexpr IntSetting kLiveSeiteSekunden{"LiveSeite", "Sekunden", 30};
// The certificates' headline as last typed (UTF-8); empty: the event's.
inline constexpr TextSetting kUrkundenTitel{"Urkunden", "Titel", ""};
// Version and build of the program that registered the desktop integration last; the
// next start compares the build before it overwrites it.
inline constexpr TextSetting kRegisteredVersion{"KRV", "Version", ""};
inline constexpr TextSetting kRegisteredBuild{"KRV", "Build", ""};
}  // namespace settings

}  // namespace korvane
