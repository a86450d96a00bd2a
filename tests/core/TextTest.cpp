#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/Text.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

// Builds a locale whose decimal separator is a comma in a folder of its own (the machine
// may have no German locale installed); the empty text when it cannot be made.
std::string MakeCommaLocale(const test::TempDir& folder) {
    std::ofstream(folder / "comma.src") << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                                           "LC_NUMERIC\ndecimal_point \"<U002C>\"\n"
                                           "thousands_sep \"<U002E>\"\ngrouping 3;3\n"
                                           "END LC_NUMERIC\n";
    std::string locale = folder / "comma";
    std::string command = "localedef -c -i '" + (folder / "comma.src") + "' -f ANSI_X3.4-1968 '" +
                          locale + "' >/dev/null 2>&1";
    // localedef -c reports its warnings by its exit status and writes the locale anyway:
    // the files decide.
    [[maybe_unused]] const int status = std::system(command.c_str());
    return std::filesystem::exists(locale + "/LC_NUMERIC") ? locale : std::string();
}

TEST(Text, FormatKeepsTheDecimalPointInAnyLocale) {
    test::TempDir folder;
    std::string locale = MakeCommaLocale(folder);
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* oldPath = getenv("LOCPATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("LOCPATH", folder.Path().c_str(), 1);
    bool switched = !locale.empty() && std::setlocale(LC_NUMERIC, "comma");
    if (oldPath)
        setenv("LOCPATH", savedPath.c_str(), 1);
    else
        unsetenv("LOCPATH");
    char check[32] = "";
    if (switched) std::snprintf(check, sizeof check, "%.3f", 75.0);
    std::string formatted = Format("%.3f %d %f %.2f %%", 75.0, 1234567, 0.5, 12.345);
    std::setlocale(LC_NUMERIC, saved.c_str());
    // localedef comes with the C library (Debian's essential libc-bin).
    ASSERT_TRUE(switched) << "no locale with a decimal comma could be made";

    ASSERT_STREQ(check, "75,000");  // the locale is in effect for the C library
    EXPECT_EQ(formatted, "75.000 1234567 0.500000 12.35 %");
}

TEST(Text, AsciiHelpers) {
    EXPECT_TRUE(EqualsNoCase("Verein", "verein"));
    EXPECT_TRUE(EqualsNoCase("JSKURSTEILNEHMER", "jskursteilnehmer"));
    EXPECT_FALSE(EqualsNoCase("verein ", "verein"));
    EXPECT_FALSE(EqualsNoCase("\xc4", "\xe4"));  // only ASCII letters fold
    EXPECT_TRUE(StartsWithNoCase("HTTP/1.0 200", "http/"));
    EXPECT_FALSE(StartsWithNoCase("HTT", "http"));
    EXPECT_EQ(LowerAscii("Proxy.Example.ORG \xC4"), "proxy.example.org \xC4");

    EXPECT_EQ(Trim(" \t a b\r\n\v\f"), "a b");
    EXPECT_EQ(Trim(" \t\r "), "");
    EXPECT_EQ(Trim("\va\r", " \t\r"), "\va");

    std::string text = "&#128;x&#128;&#128;";
    ReplaceAll(text, "&#128;", "&#8364;", 1);
    EXPECT_EQ(text, "&#128;x&#8364;&#8364;");
    text = "aaa";
    ReplaceAll(text, "a", "aa");  // a replacement is not searched again
    EXPECT_EQ(text, "aaaaaa");

    std::string refs;
    for (char32_t cp : {7u, 38u, 128u, 8364u, 128512u}) AppendCharReference(refs, cp);
    EXPECT_EQ(refs, "&#007;&#038;&#128;&#8364;&#128512;");
}

TEST(Text, RecordToUtf8TurnsReferencesBack) {
    std::string utf8 = "M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(RecordToUtf8(Utf8ToCp1252(utf8)), utf8);
    // What is no reference stays text.
    EXPECT_EQ(RecordToUtf8("&#; &#x41; &#65 &#99999999; &#55296; &"),
              "&#; &#x41; &#65 &#99999999; &#55296; &");
    // Only references of characters above 255 and the euro's byte are the data file's;
    // a typed reference of a lower character stays as typed, a NUL above all.
    EXPECT_EQ(RecordToUtf8("&#065;\x80 &#128; &#0;&#60;b&#62; &#255;&#256;"),
              "&#065;\xE2\x82\xAC \xE2\x82\xAC &#0;&#60;b&#62; &#255;\xC4\x80");
}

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

}  // namespace
}  // namespace korvane
