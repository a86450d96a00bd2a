/*
 * Tests the form for a new competition. It starts with the fixed clock's year and default crown
 * values. CheckEventDaten checks the first page and reports problems through the prompt.
 * ReadVereine loads the chosen district's clubs from a CSV file and preselects all of them. Apply
 * writes the choices into a document, with each selected club as a section. ReadVereine reads
 * bezirk, so the district is set first, and Apply uses the list and gewaehlt flags that
 * ReadVereine left.
 */
#include "forms/NeuesWettschiessen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/Clock.h"
#include "core/District.h"
#include "core/KVDoc.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

constexpr int kVindelo = 2;  // district table index

class NeuesWettschiessenTest : public ::testing::Test {
protected:
    // Club master data lives under the test data directory given to the build.
    std::string Vereine() const {
        return std::string(KORVANE_TEST_DATA) + "/masterdata/vereine.csv";
    }

    FixedClock clock{DateTime::Make(2026, 1, 20, 9, 0, 0)};
    // The form is built on the fixed clock, its only input besides defaults, and starts with year
    // 2026.
    NeuesWettschiessenForm form{clock};
    test::RecordingPrompt prompt;
};

TEST_F(NeuesWettschiessenTest, StartsWithTheValuesOfANewCompetition) {
    // -1 is no district chosen; the first page rejects it, as it does index 3.
    EXPECT_EQ(form.bezirk, -1);
    EXPECT_EQ(form.jahr, 2026);
    // Seven crown values; the Apply test shows the first, the sixth and the seventh landing in
    // kranzkurs1, kranzkurs6 and kranzkursjj.
    EXPECT_EQ(form.kranz, (std::array<int, 7>{75, 75, 76, 78, 80, 82, 74}));
    EXPECT_TRUE(form.Vereine().empty());
}

TEST_F(NeuesWettschiessenTest, TheFirstPageNeedsADistrictAndTheOrganisingClub) {
    struct Case {
        int bezirk;
        std::string verein;
        const char* message;  // nullptr: the page may be left
    } cases[] = {
        {-1, "SG Horn", "Bitte wählen Sie einen Bezirk aus!"},
        {3, "SG Horn", "Bitte wählen Sie einen Bezirk aus!"},
        {kVindelo, "", "Bitte geben Sie den durchführenden Verein ein!"},
        {kVindelo, "   ", "Bitte geben Sie den durchführenden Verein ein!"},
        {0, "SG Horn", nullptr},
    };
    // The prompt record is cleared per case. A rejection leaves exactly one error message whose
    // heading is the expected text; acceptance leaves none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bezirk);
        form.bezirk = c.bezirk;
        form.verein = c.verein;
        prompt.messages.clear();
        EXPECT_EQ(form.CheckEventDaten(prompt), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.Last().heading, c.message);
            EXPECT_EQ(prompt.Last().icon, PromptIcon::Error);
        } else {
            EXPECT_TRUE(prompt.messages.empty());
        }
    }
}

TEST_F(NeuesWettschiessenTest, TheClubsOfTheChosenDistrictAreOfferedAllChosen) {
    form.bezirk = kVindelo;
    // Clubs of other districts and numbers of the wrong length are left out.
    EXPECT_EQ(form.ReadVereine(Vereine(), prompt), 2);
    ASSERT_EQ(form.Vereine().size(), 2u);
    EXPECT_EQ(form.Vereine()[0].name, "SG Vindelo");
    EXPECT_EQ(form.Vereine()[0].leitername, "Ada Brun");
    EXPECT_EQ(form.Vereine()[1].name, "Sch\xFCtzen Orm");
    // Every club read starts selected, and VereineBezirk records which district the list was read
    // for.
    EXPECT_EQ(form.gewaehlt, (std::vector<bool>{true, true}));
    EXPECT_EQ(form.VereineBezirk(), kVindelo);

    // Another district reads them again.
    form.bezirk = 1;
    // A new district replaces the list instead of adding to it: one club now, with no message.
    EXPECT_EQ(form.ReadVereine(Vereine(), prompt), 1);
    EXPECT_EQ(form.Vereine()[0].name, "SV Quarnholt");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(NeuesWettschiessenTest, NoClubFileGivesNoClubsAndABadOneItsMessage) {
    form.bezirk = kVindelo;
    const test::TempDir dir;
    // A missing file yields zero clubs and no message.
    EXPECT_EQ(form.ReadVereine(dir / "ruv-vereine.csv", prompt), 0);
    EXPECT_TRUE(prompt.messages.empty()) << "a missing file is not an error here";

    // A file without the expected columns yields zero clubs, one message and an emptied list.
    std::ofstream(dir / "falsch.csv") << "Name;Ort\nSG Horn;Horn\n";
    EXPECT_EQ(form.ReadVereine(dir / "falsch.csv", prompt), 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(form.Vereine().empty());
}

TEST_F(NeuesWettschiessenTest, TheCompetitionHoldsTheChoicesAndTheChosenClubsAsSections) {
    form.bezirk = kVindelo;
    form.verein = "SG Vindelo";
    form.datum = "Samstag, 13. Juni 2026";
    form.jahr = 2026;
    form.kranz = {70, 71, 72, 73, 74, 75, 69};
    ASSERT_EQ(form.ReadVereine(Vereine(), prompt), 2);
    // Only the second club stays selected, yet it becomes section id 1, the first section of the
    // document.
    form.gewaehlt[0] = false;

    CKVDoc doc;
    doc.SetNewDocumentValues(clock);
    form.Apply(doc);
    // Apply turns the district table index into the document's county constant.
    EXPECT_EQ(doc.county, kCountyVindelo);
    EXPECT_EQ(doc.verein, "SG Vindelo");
    EXPECT_EQ(doc.datum, "Samstag, 13. Juni 2026");
    EXPECT_EQ(doc.jahr, 2026);
    EXPECT_EQ(doc.kranzkurs1, 70);
    EXPECT_EQ(doc.kranzkurs6, 75);
    EXPECT_EQ(doc.kranzkursjj, 69);
    ASSERT_EQ(doc.SektionCount(), 1u);
    EXPECT_EQ(doc.SektionAt(0).name, "Sch\xFCtzen Orm");
    EXPECT_EQ(doc.SektionAt(0).vereinsnummer, "1.19.0.10.002");
    EXPECT_EQ(doc.SektionAt(0).id, 1);
    // Apply marks the document modified, though it was freshly initialised.
    EXPECT_TRUE(doc.IsModified());

    // WaehleAlle sets every flag, and GewaehltCount counts the set ones.
    form.WaehleAlle(true);
    EXPECT_EQ(form.GewaehltCount(), 2);
    form.WaehleAlle(false);
    CKVDoc none;
    none.SetNewDocumentValues(clock);
    // With no club selected, Apply adds no sections.
    form.Apply(none);
    EXPECT_EQ(none.SektionCount(), 0u);
}

}  // namespace
}  // namespace korvane
