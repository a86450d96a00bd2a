#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "core/RecentFileList.h"
#include "core/SettingsStore.h"
#include "core/Text.h"

namespace korvane {
namespace {

TEST(Text, IntegerTextRule) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {"  -17abc", -17},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"- 3", 0},
        {"0012", 12},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIntText(c.text), c.value) << c.text;
}

TEST(Text, Cp1252RoundTrip) {
    std::string bytes = "M\xFCller \x80 \x96 \x81";
    std::string utf8 = Cp1252ToUtf8(bytes);
    EXPECT_EQ(utf8, "M\xC3\xBCller \xE2\x82\xAC \xE2\x80\x93 \xC2\x81");
    EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
    // A character the code page cannot hold becomes its decimal reference.
    EXPECT_EQ(Utf8ToCp1252("\xE2\x98\x83"), "&#9731;");
    EXPECT_EQ(Utf8ToCp1252("\xC4\x80"), "&#256;");
}

TEST(Text, FolderAndName) {
    EXPECT_EQ(FolderOf("/a/b/c.krv"), "/a/b/");
    EXPECT_EQ(FolderOf("c.krv"), "");
    EXPECT_EQ(FileNameOf("/a/b/c.krv"), "c.krv");
    EXPECT_EQ(FileNameOf("C:\\x\\y.krv"), "y.krv");
}

TEST(DateTime, OffsetFollowsDaylightSaving) {
    // Tests run with TZ=Europe/Zurich.
    EXPECT_EQ(LocalUtcOffsetMinutes(DateTime::Date(2021, 1, 15)), 60);
    EXPECT_EQ(LocalUtcOffsetMinutes(DateTime::Date(2021, 7, 15)), 120);
    DateTime utcNoon = DateTime::Make(2021, 7, 15, 12, 0, 0);
    EXPECT_EQ(ToLocalFromOffset(utcNoon, 0).hour, 14);
    EXPECT_EQ(FormatDate(DateTime::Date(2005, 3, 1)), "01.03.2005");
    EXPECT_EQ(FormatDate(DateTime{}), "");
    DateTime d = AddDays(DateTime::Make(2020, 12, 20, 8, 30, 5), 30);
    EXPECT_EQ(d, DateTime::Make(2021, 1, 19, 8, 30, 5));
}

TEST(RecentFileList, FourEntriesMostRecentFirst) {
    MemorySettingsStore store;
    RecentFileList list;
    for (const char* p : {"a", "b", "c", "d", "e"}) list.Add(p);
    list.Add("c");
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"c", "e", "d", "b"}));
    list.Remove("d");
    list.Save(store);
    EXPECT_EQ(store.GetText("Recent File List", "File1", ""), "c");
    EXPECT_FALSE(store.Has("Recent File List", "File4"));
    RecentFileList again;
    again.Load(store);
    EXPECT_EQ(again.Entries(), (std::vector<std::string>{"c", "e", "b"}));
}

}  // namespace
}  // namespace korvane
