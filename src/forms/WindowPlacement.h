#pragma once

#include <functional>

#include "core/SettingsStore.h"

namespace korvane {

// The main window's placement values of the "Windows" section; -1 means "not set".
struct StoredPlacement {
    int maximized = 0;
    int left = -1;
    int top = -1;
    int width = -1;
    int height = -1;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

inline constexpr int kMinWindowWidth = 800;
inline constexpr int kMinWindowHeight = 600;

// Reads the stored values; a stored top-left corner that lies on no monitor drops the
// whole rectangle (left, top, width and height become -1).
StoredPlacement ReadPlacement(const SettingsStore& store,
                              const std::function<bool(int x, int y)>& onAnyMonitor);

// The rectangle the window is created with on a desktop of the given size: each stored
// value inside its range, otherwise a 1024 x 800 window (smaller on a smaller desktop)
// centred on the desktop.
WindowRect InitialRect(const StoredPlacement& stored, int desktopWidth, int desktopHeight);

// The values the close sequence stores: the maximized flag as it is now, the current
// rectangle when the window is not maximized, else the values read at start.
StoredPlacement PlacementOnClose(const StoredPlacement& atStart, bool maximized,
                                 const WindowRect& current);

void WritePlacement(SettingsStore& store, const StoredPlacement& placement);

}  // namespace korvane
