/*
 * Checks the club import: ImportVereine reads a file from disk, while ReadVereine parses content
 * already in memory and is what the fixture's Read calls. Both add one section to the document for
 * each new club number of the document's county, report the number added through count, and put
 * any error into the recording prompt. The tests cover which numbers are taken, header detection,
 * leader fields, duplicates, file errors, and that the imported sections survive saving and
 * loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "core/Clock.h"
#include "files/DocumentFiles.h"
#include "masterdata/MasterData.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

using test::RecordingPrompt;

// Compared in full with the prompt's text, so any change to the wording of the format error fails
// the header test.
constexpr const char* kFormatMessage =
    "Die angegebene Datei hat nicht das entsprechende Format, importieren ist nicht möglich!";

// Each test gets a fresh document, an empty prompt log and a count of -1.
struct VereineImport : ::testing::Test {
    CKVDoc doc;
    RecordingPrompt prompt;
    // Starts at -1 so that an expected 0 or 2 proves the import wrote the count and did not just
    // leave it alone.
    int count = -1;

    // Club numbers are taken only if they start with this county, so "1.19.0.10.001" belongs to it
    // and "1.19.0.06.001" does not.
    VereineImport() { doc.county = "1.19.0.10"; }

    // Parses the given text directly, so these tests need no file on disk.
    int Read(const std::string& content) { return ReadVereine(doc, content, count, prompt); }
};

// The fixture file holds two clubs: ids are handed out from 1 in file order, the first row carries
// all leader fields and the second none.
TEST_F(VereineImport, FixtureCreatesTheDistrictsClubsWithLeaderFields) {
    ASSERT_EQ(ImportVereine(doc, test::FixturePath("vereine.csv"), count, prompt), kImportOk);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(count, 2);
    ASSERT_EQ(doc.SektionCount(), 2u);
    const _sektion& a = doc.SektionAt(0);
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(a.vereinsnummer, "1.19.0.10.001");
    EXPECT_EQ(a.name, "SG Vindelo");
    EXPECT_EQ(a.leitername, "Ada Brun");
    EXPECT_EQ(a.leiterstrasse, "Feldweg 3");
    EXPECT_EQ(a.leiterort, "8000 Vindelo");
    EXPECT_EQ(a.leitertelefon, "044 123 45 67");
    EXPECT_EQ(a.leiteremail, "ada@example.org");
    // Expects the three counters of a freshly imported section to add up to zero.
    EXPECT_EQ(a.kursbestand + a.wettkampf + a.zaehlresultate, 0);
    const _sektion& b = doc.SektionAt(1);
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.name, "Sch\xfctzen Orm");  // Windows-1252 bytes kept as they are
    EXPECT_EQ(b.leitername, "");
    // A successful import marks the document as changed, unlike the failed import further down.
    EXPECT_TRUE(doc.IsModified());
}

// A number is taken only if it has exactly 13 characters after trimming and starts with the
// county. "1.19.0.10.01" has 12 and "1.19.0.10.0011" has 14, so both are skipped, while
// "1.19.0.100001" has 13 and is taken without a dot after the county.
TEST_F(VereineImport, TakesOnlyThirteenCharacterNumbersOfTheDistrict) {
    EXPECT_EQ(Read("verein;vereinsname\n"
                   "1.19.0.06.001;other district\n"
                   "1.19.0.10.01;twelve\n"
                   "1.19.0.10.0011;fourteen\n"
                   "1.19.0.100001;no separator needed\n"
                   " 1.19.0.10.002 ; trimmed \n"),
              kImportOk);
    // Two of the five rows pass: the one without a separator and the padded one, whose number and
    // name are both trimmed.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(doc.SektionAt(0).vereinsnummer, "1.19.0.100001");
    EXPECT_EQ(doc.SektionAt(1).vereinsnummer, "1.19.0.10.002");
    EXPECT_EQ(doc.SektionAt(1).name, "trimmed");
}

// With an empty county no number matches, yet the import still reports success and simply adds
// nothing.
TEST_F(VereineImport, WithoutDistrictNothingIsTaken) {
    doc.county.clear();
    EXPECT_EQ(Read("verein;vereinsname\n1.19.0.10.001;A\n"), kImportOk);
    EXPECT_EQ(count, 0);
}

// A section typed by hand with the same number is neither replaced nor renamed, a number repeated
// in the file is taken only once, and a second run adds nothing.
TEST_F(VereineImport, NeverDuplicatesOrUpdatesASection) {
    _sektion own;
    own.vereinsnummer = "1.19.0.10.001";
    own.name = "typed by hand";
    doc.AddSektion(own);
    const std::string file =
        "verein;vereinsname\n1.19.0.10.001;A\n1.19.0.10.002;B\n"
        "1.19.0.10.002;B again\n";
    EXPECT_EQ(Read(file), kImportOk);
    // Only .002 is new, and its first row wins, so "B again" is dropped.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Read(file), kImportOk);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(doc.SektionCount(), 2u);
    EXPECT_EQ(doc.SektionAt(0).name, "typed by hand");
    EXPECT_EQ(doc.SektionAt(1).name, "B");
}

// The header matches regardless of case and may have extra columns. Leader fields are filled only
// from rows with at least six fields: two or five fields give none, six give name, street, place
// and phone, and seven or more add the email, with anything beyond that ignored.
TEST_F(VereineImport, LeaderFieldsNeedSixFields) {
    EXPECT_EQ(Read("Verein;VEREINSNAME;x;y\n"
                   "1.19.0.10.001;Two\n"
                   "1.19.0.10.002;Five;n;s;o\n"
                   "1.19.0.10.003;Six;n;s;o;t\n"
                   "1.19.0.10.004;Eight;n;s;o;t;e;extra\n"),
              kImportOk);
    ASSERT_EQ(count, 4);
    auto leader = [&](size_t i) {
        const _sektion& s = doc.SektionAt(i);
        return s.leitername + "|" + s.leiterstrasse + "|" + s.leiterort + "|" + s.leitertelefon +
               "|" + s.leiteremail;
    };
    EXPECT_EQ(leader(0), "||||");
    EXPECT_EQ(leader(1), "||||");
    EXPECT_EQ(leader(2), "n|s|o|t|");
    EXPECT_EQ(leader(3), "n|s|o|t|e");
}

// CRLF line ends and an empty line before the header are accepted as well.
TEST_F(VereineImport, HeaderIsTheFirstLineWithTwoFields) {
    // Leading lines without a semicolon are skipped; the header's third column is free.
    EXPECT_EQ(Read("Vereinsliste 2025\r\n\r\nverein;vereinsname;whatever\r\n1.19.0.10.001;A\r\n"),
              kImportOk);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(prompt.messages.empty());
}

// The three files are: columns swapped, a first line with semicolons but empty fields (so that
// line becomes the header and fails), and data with no header at all. Each gives exactly one
// message and creates nothing.
TEST_F(VereineImport, WrongHeaderIsReportedOnceAndCreatesNothing) {
    for (const char* file :
         {"vereinsname;verein\n1.19.0.10.001;A\n", ";;;\nverein;vereinsname\n1.19.0.10.001;A\n",
          "1.19.0.10.001;A\n1.19.0.10.002;B\n"}) {
        prompt.messages.clear();
        EXPECT_EQ(Read(file), kImportFileError) << file;
        EXPECT_EQ(count, 0);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.Last().heading, "Dateifehler!");
        EXPECT_EQ(prompt.Last().text, kFormatMessage);
        EXPECT_EQ(prompt.Last().icon, PromptIcon::Exclamation);
    }
    EXPECT_EQ(doc.SektionCount(), 0u);
    // A rejected file leaves the document unchanged.
    EXPECT_FALSE(doc.IsModified());
}

// An empty file is reported through its own result code without any message, while a missing file
// and a folder each show one.
TEST_F(VereineImport, FileErrorsAndEmptyFile) {
    test::TempDir tmp;
    EXPECT_EQ(ImportVereine(doc, test::WriteIn(tmp, "empty.csv", ""), count, prompt),
              kImportFileEmpty);
    EXPECT_TRUE(prompt.messages.empty());

    // A missing club file is an error the user sees, unlike a missing shooter file.
    const std::string missing = tmp / "ruv-vereine.csv";
    EXPECT_EQ(ImportVereine(doc, missing, count, prompt), kImportFileError);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler");
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompt.Last().text, "Datei konnte nicht geladen werden:\r\n" + missing +
                                      "\r\n\r\nDatei oder Ordner nicht gefunden");

    EXPECT_EQ(ImportVereine(doc, tmp.Path(), count, prompt), kImportFileError);
    // The prompt log is not cleared between the two calls, so the folder error is the second
    // message.
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_NE(prompt.Last().text.find("Ist ein Ordner"), std::string::npos);
    EXPECT_EQ(count, 0);
}

// Saving and loading keep the county, the ids, the Windows-1252 name and the leader fields. With
// ids 1 and 2 in use, the next free id is 3.
TEST_F(VereineImport, ImportedSectionsSurviveSavingAndLoading) {
    test::TempDir tmp;
    // FileContext needs a clock, and a fixed one keeps the run independent of the real time.
    FixedClock clock(DateTime::Make(2025, 5, 1, 10, 0, 0));
    FileContext context{doc, prompt, clock};
    ASSERT_EQ(ImportVereine(doc, test::FixturePath("vereine.csv"), count, prompt), kImportOk);
    doc.SetFilePath(tmp / "out.krv");
    ASSERT_TRUE(SaveFile(context));

    CKVDoc loaded;
    FileContext loadContext{loaded, prompt, clock};
    ASSERT_TRUE(LoadFile(loadContext, tmp / "out.krv"));
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_EQ(loaded.SektionCount(), 2u);
    EXPECT_EQ(loaded.county, "1.19.0.10");
    EXPECT_EQ(loaded.SektionAt(1).id, 2);
    EXPECT_EQ(loaded.SektionAt(1).name, "Sch\xfctzen Orm");
    EXPECT_EQ(loaded.SektionAt(0).leiteremail, "ada@example.org");
    EXPECT_EQ(loaded.NextSektionId(), 3);

    // A second import into the loaded competition adds nothing.
    EXPECT_EQ(ImportVereine(loaded, test::FixturePath("vereine.csv"), count, prompt), kImportOk);
    // The loaded sections already hold every number in the file, so count is 0.
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace korvane
