/*
 * Tests that turn section names and job titles into PDF file names, and that list one file per
 * section. The name cases check that path and reserved characters become "_", that control,
 * direction and byte-order marks are replaced, that trailing blanks and dots are dropped, that an
 * empty or dots-only name becomes "_", and that long names are cut to 200 bytes between UTF-8
 * characters. The list test checks the print order and that names which collide after replacement
 * or by case get a " (2)".
 */
#include "printing/SektionsblattDateien.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/KVDoc.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

TEST(SektionsblattDateien, NamesAFileSystemHoldsOnLinuxAndOnWindows) {
    const struct {
        const char* sektion;
        const char* datei;
    } cases[] = {
        {"SG Horn", "Sektionsrangliste SG Horn.pdf"},
        {"Pistolen- und Gewehrschützen Dübendorf",
         "Sektionsrangliste Pistolen- und Gewehrschützen Dübendorf.pdf"},
        {"SV a/b: \"Nord\" <1>|*?\\", "Sektionsrangliste SV a_b_ _Nord_ _1_____.pdf"},
        {"../../etc/passwd", "Sektionsrangliste _.._etc_passwd.pdf"},
        {"Tab\there ", "Sektionsrangliste Tab_here.pdf"},
        {"...", "Sektionsrangliste _.pdf"},
        {"", "Sektionsrangliste _.pdf"},
        // Direction marks and overrides turn a name around on screen; a BOM hides.
        {"Liste \u202Etxt.exe", "Sektionsrangliste Liste _txt.exe.pdf"},
        {"\uFEFFA\u200Fb\u2066c\u2069\u061Cd\u0085", "Sektionsrangliste _A_b_c__d_.pdf"},
    };
    // The section name goes into the failure message, so a failing case can be told apart from the
    // others.
    for (const auto& c : cases) EXPECT_EQ(SektionsblattDateiname(c.sektion), c.datei) << c.sektion;

    // A long name is cut between characters, within 200 bytes.
    std::string lang;
    // 150 "ü" are 300 bytes in UTF-8, which is more than the 200-byte limit, so the name must be
    // cut.
    for (int i = 0; i < 150; ++i) lang += "ü";
    const std::string datei = SektionsblattDateiname(lang);
    EXPECT_LE(datei.size(), 200u);
    // The last 8 bytes are two 2-byte "ü" and ".pdf", so the cut left no half character in front
    // of the extension.
    EXPECT_EQ(datei.substr(datei.size() - 8), "üü.pdf");
}

// A job's title as the print dialog's PDF name: a date with "/" makes no folder.
TEST(SektionsblattDateien, APdfNameFromAJobTitleFollowsTheSameRules) {
    EXPECT_EQ(PdfDateiname("Komplette Rangliste – Uster, 12/13.06.2024"),
              "Komplette Rangliste – Uster, 12_13.06.2024.pdf");
    // "../" and ":" become "_", and the trailing "." is dropped before ".pdf" is added.
    EXPECT_EQ(PdfDateiname("Urkunden – ../x: 1."), "Urkunden – .._x_ 1.pdf");
    EXPECT_EQ(PdfDateiname(""), "_.pdf");
}

TEST(SektionsblattDateien, EverySectionOnceInThePrintOrderWithoutSharedNames) {
    CKVDoc doc;
    const int zeta = test::AddSektion(doc, "Zeta");
    const int a1 = test::AddSektion(doc, "a/b");
    const int a2 = test::AddSektion(doc, "a:b");
    const int beta = test::AddSektion(doc, "beta");
    const std::vector<SektionsblattDatei> dateien = SektionsblattDateien(doc);
    ASSERT_EQ(dateien.size(), 4u);
    // The order a/b, a:b, beta, Zeta ignores case, and the two "a" sections keep the order in
    // which they were added.
    EXPECT_EQ(dateien[0].sektionId, a1);
    EXPECT_EQ(dateien[0].name, "Sektionsrangliste a_b.pdf");
    EXPECT_EQ(dateien[1].sektionId, a2);
    // "a:b" maps to the same name as "a/b", so the later one is numbered.
    EXPECT_EQ(dateien[1].name, "Sektionsrangliste a_b (2).pdf");
    EXPECT_EQ(dateien[2].sektionId, beta);
    EXPECT_EQ(dateien[3].sektionId, zeta);

    // Equal but for case: one file on a Windows share, so numbered apart.
    CKVDoc cased;
    test::AddSektion(cased, "SG Horn");
    test::AddSektion(cased, "sg horn");
    // The expected names are UTF-8, so these single-byte record names are converted before
    // comparison.
    test::AddSektion(cased, "\xC4SCH");  // Windows-1252 "ÄSCH"
    test::AddSektion(cased, "\xE4sch");  // "äsch"
    std::vector<std::string> names;
    for (const auto& d : SektionsblattDateien(cased)) names.push_back(d.name);
    // Sorting makes the check independent of which one of each case pair is printed first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Sektionsrangliste SG Horn (2).pdf", "Sektionsrangliste sg horn.pdf",
                         "Sektionsrangliste \u00C4SCH (2).pdf", "Sektionsrangliste \u00E4sch.pdf"}))
        << ::testing::PrintToString(names);
}

}  // namespace
}  // namespace korvane
