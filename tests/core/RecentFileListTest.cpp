/*
 * Checks the recent-file list against an in-memory settings store. Add moves a repeated path to
 * the front and keeps at most four entries, Save writes them under numbered keys from File1 in the
 * "Recent File List" section, and Load reads them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RecentFileList.h"
#include "core/SettingsStore.h"

namespace korvane {
namespace {

using V = std::vector<std::string>;

TEST(RecentFileList, FourEntriesMostRecentFirst) {
    MemorySettingsStore store;
    RecentFileList list;
    // Five adds into four places push "a" out; adding "c" again moves it to the front instead of
    // adding a copy.
    for (const char* p : {"a", "b", "c", "d", "e"}) list.Add(p);
    list.Add("c");
    EXPECT_EQ(list.Entries(), (V{"c", "e", "d", "b"}));
    list.Remove("d");
    // After the removal three entries remain, so Save writes no File4.
    list.Save(store);
    EXPECT_EQ(store.GetText("Recent File List", "File1", ""), "c");
    EXPECT_FALSE(store.Has("Recent File List", "File4"));
    RecentFileList again;
    again.Load(store);
    EXPECT_EQ(again.Entries(), (V{"c", "e", "b"}));
}

// The settings file can be edited by hand: gaps and repeated paths are read over.
TEST(RecentFileList, LoadSkipsGapsAndRepeatsAndAddIgnoresAnEmptyPath) {
    MemorySettingsStore store;
    store.SetText("Recent File List", "File1", "a");
    store.SetText("Recent File List", "File2", "");
    store.SetText("Recent File List", "File3", "a");
    store.SetText("Recent File List", "File4", "b");
    store.SetText("Recent File List", "File5", "jenseits");  // past the capacity
    RecentFileList list;
    list.Load(store);
    // File2 is empty and File3 repeats File1, so both are skipped; File4 still takes a place, and
    // File5 lies past the four.
    EXPECT_EQ(list.Entries(), (V{"a", "b"}));
    list.Add("");
    EXPECT_EQ(list.Entries(), (V{"a", "b"}));
}

}  // namespace
}  // namespace korvane
