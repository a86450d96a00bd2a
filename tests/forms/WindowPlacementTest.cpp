/*
 * Tests the placement functions for the main window. InitialRect picks a starting rectangle from
 * stored values and the desktop size. ReadPlacement loads stored values and drops a position that
 * no monitor shows. PlacementOnClose and WritePlacement decide what is written back. Settings go
 * through an in-memory store, so nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include "core/SettingsKeys.h"
#include "forms/WindowPlacement.h"

namespace korvane {
namespace {

TEST(WindowPlacement, InitialRectangle) {
    struct Case {
        const char* what;
        StoredPlacement stored;
        int w, h;
        WindowRect expected;
    };
    // With nothing stored, the window is 1024 x 800, centred by half the spare room: (1280-1024)/2
    // = 128 and (1024-800)/2 = 112. On a smaller desktop the desktop's full size is used at 0,0,
    // and an odd spare pixel, as in 1025 wide, truncates to 0. Values at 3000 fall back to the
    // centred default.
    const Case cases[] = {
        {"first start centres 1024 x 800", {}, 1280, 1024, {128, 112, 1024, 800}},
        {"small desktop gives its size at 0,0", {}, 800, 600, {0, 0, 800, 600}},
        {"odd difference truncates", {}, 1025, 801, {0, 0, 1024, 800}},
        {"stored values in range", {0, 10, 20, 900, 700}, 1280, 1024, {10, 20, 900, 700}},
        {"negative position in range", {0, -2999, -5, 900, 700}, 1280, 1024, {-2999, -5, 900, 700}},
        {"position and size at 3000 are out of range",
         {0, 3000, 3000, 3000, 3000},
         1920,
         1200,
         {448, 200, 1024, 800}},
        {"size 0 is kept", {0, 1, 2, 0, 0}, 1280, 1024, {1, 2, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(InitialRect(c.stored, c.w, c.h), c.expected) << c.what;
}

TEST(WindowPlacement, PositionOnNoMonitorDropsTheRectangle) {
    MemorySettingsStore store;
    settings::kMainWndX.Write(store, 5000);
    settings::kMainWndY.Write(store, 10);
    settings::kMainWndWidth.Write(store, 900);
    settings::kMainWndHeight.Write(store, 700);
    settings::kWindowStatus.Write(store, 1);
    // The callback tells whether a point lies on a monitor. x = 5000 fails it, so all four
    // rectangle values become -1 while maximized is kept, and InitialRect then centres the
    // default: (1080-800)/2 = 140.
    StoredPlacement p = ReadPlacement(store, [](int x, int) { return x < 1920; });
    EXPECT_EQ(p.left, -1);
    EXPECT_EQ(p.top, -1);
    EXPECT_EQ(p.width, -1);
    EXPECT_EQ(p.height, -1);
    EXPECT_EQ(p.maximized, 1);
    EXPECT_EQ(InitialRect(p, 1920, 1080), (WindowRect{448, 140, 1024, 800}));

    p = ReadPlacement(store, [](int, int) { return true; });
    EXPECT_EQ(p.left, 5000);
    EXPECT_EQ(p.width, 900);
}

TEST(WindowPlacement, CloseWhileMaximizedKeepsTheRectangleReadAtStart) {
    const StoredPlacement start{0, 10, 20, 900, 700};
    // While maximized, the rectangle read at start is kept instead of the maximized one.
    StoredPlacement p = PlacementOnClose(start, true, {0, 0, 1920, 1080});
    EXPECT_EQ(p.maximized, 1);
    EXPECT_EQ(p.left, 10);
    EXPECT_EQ(p.width, 900);

    p = PlacementOnClose(start, false, {30, 40, 1000, 750});
    EXPECT_EQ(p.maximized, 0);
    EXPECT_EQ(p.left, 30);
    EXPECT_EQ(p.top, 40);
    EXPECT_EQ(p.width, 1000);
    EXPECT_EQ(p.height, 750);

    MemorySettingsStore store;
    WritePlacement(store, p);
    // -9 is the value returned for a missing key, so each check proves the value was written under
    // "Windows".
    EXPECT_EQ(store.GetInt("Windows", "Status", -9), 0);
    EXPECT_EQ(store.GetInt("Windows", "MainWndX", -9), 30);
    EXPECT_EQ(store.GetInt("Windows", "MainWndY", -9), 40);
    EXPECT_EQ(store.GetInt("Windows", "MainWndWidth", -9), 1000);
    EXPECT_EQ(store.GetInt("Windows", "MainWndHeight", -9), 750);
}

}  // namespace
}  // namespace korvane
