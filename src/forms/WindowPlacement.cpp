/*
 * Loads the main window's stored placement, turns it into a starting rectangle with a centred
 * 1024×800 default, and stores the placement again on closing.
 */
#include "forms/WindowPlacement.h"

#include <algorithm>

#include "core/SettingsKeys.h"

namespace korvane {

StoredPlacement ReadPlacement(const SettingsStore& store,
                              const std::function<bool(int, int)>& onAnyMonitor) {
    StoredPlacement p;
    p.maximized = settings::kWindowStatus.Read(store);
    p.left = settings::kMainWndX.Read(store);
    p.top = settings::kMainWndY.Read(store);
    p.width = settings::kMainWndWidth.Read(store);
    p.height = settings::kMainWndHeight.Read(store);
    // A top-left corner on no monitor discards all four values, not only the position, so the
    // window opens at the default; the maximized flag stays.
    if (!onAnyMonitor(p.left, p.top)) p.left = p.top = p.width = p.height = -1;
    return p;
}

namespace {
bool PositionInRange(int v) {
    // -1 marks a value as unset.
    return v != -1 && v >= -3000 && v < 3000;
}
bool SizeInRange(int v) {
    return v >= 0 && v < 3000;
}
}  // namespace

WindowRect InitialRect(const StoredPlacement& s, int w, int h) {
    WindowRect r;
    // On a 1920×1080 screen the default is 448,140 at 1024×800; on an 800×600 screen it is 0,0 at
    // 800×600.
    r.x = PositionInRange(s.left) ? s.left : std::max(0, (w - 1024) / 2);
    r.y = PositionInRange(s.top) ? s.top : std::max(0, (h - 800) / 2);
    r.width = SizeInRange(s.width) ? s.width : std::min(w, 1024);
    r.height = SizeInRange(s.height) ? s.height : std::min(h, 800);
    return r;
}

StoredPlacement PlacementOnClose(const StoredPlacement& atStart, bool maximized,
                                 const WindowRect& current) {
    StoredPlacement p = atStart;
    p.maximized = maximized ? 1 : 0;
    // While maximized, the rectangle from the start is kept, so the maximized geometry does not
    // overwrite the normal size.
    if (!maximized) {
        p.left = current.x;
        p.top = current.y;
        p.width = current.width;
        p.height = current.height;
    }
    return p;
}

void WritePlacement(SettingsStore& store, const StoredPlacement& p) {
    settings::kWindowStatus.Write(store, p.maximized);
    settings::kMainWndX.Write(store, p.left);
    settings::kMainWndY.Write(store, p.top);
    settings::kMainWndWidth.Write(store, p.width);
    settings::kMainWndHeight.Write(store, p.height);
}

}  // namespace korvane
