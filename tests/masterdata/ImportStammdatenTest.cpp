/*
 * Tests the person master file. ReadStammdaten parses text, and ImportStammdaten loads a path, by
 * default Daten/ruv-schuetzen.csv under the app paths. Lines with the same adressnummer merge into
 * one person with several club memberships, in file order, and a successful read replaces the
 * whole list. FindMitgliedschaft links a person to a section of the document. The fixture pairs a
 * CKVDoc with a RecordingPrompt that collects messages instead of showing them.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "core/AppPaths.h"
#include "masterdata/MasterData.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

using test::RecordingPrompt;

// The full fifteen-column header, ending in \r\n.
constexpr const char* kHeader =
    "adressnummer;geschlecht;vorname;nachname;strasse;plz;ort;telefonp;telefonm;emailp;"
    "geburtsdatum;verein;kategorie;taetigkeit;jskursteilnehmer\r\n";

struct StammdatenImport : ::testing::Test {
    CKVDoc doc;
    RecordingPrompt prompt;

    int Read(const std::string& content) { return ReadStammdaten(doc, content, prompt); }

    // One full line with the given number, sex, club number and course flag.
    static std::string Line(const std::string& nummer, const std::string& verein,
                            const std::string& geschlecht = "m", const std::string& js = "0") {
        // Fills all fifteen fields: birth date 1.2.1990, category "Aktiv" and an empty activity.
        return nummer + ";" + geschlecht + ";Vor;Nach;Weg 1;8000;Ort;t1;t2;e@x;1.2.1990;" + verein +
               ";Aktiv;;" + js + "\n";
    }

    // Puts a person numbered 1 into the list, so tests can see whether an import kept or replaced
    // it.
    void Prefill() {
        auto p = std::make_unique<_stammdaten>();
        p->adressnummer = 1;
        doc.AddStammdaten(std::move(p));
    }
};

TEST_F(StammdatenImport, FixtureMergesMembershipsOfOnePerson) {
    ASSERT_EQ(ImportStammdaten(doc, test::FixturePath("schuetzen.csv"), prompt,
                               FixedAppPaths("/nonexistent/")),
              kImportOk);
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_EQ(doc.Stammdaten().size(), 2u);

    const _stammdaten* p = doc.FindStammdaten(4711);
    ASSERT_NE(p, nullptr);
    // Lookup returns the stored record itself, and persons keep the order in which they first
    // appear.
    EXPECT_EQ(p, doc.Stammdaten()[0].get());
    EXPECT_EQ(p->nachname, "M\xfcller");  // Windows-1252 bytes kept
    EXPECT_EQ(p->vorname, "J\xfcrg");
    EXPECT_EQ(p->strasse, "Hauptstr. 1");
    // plzort joins the postcode and the place with a space, which is why two empty fields give " "
    // for 4712.
    EXPECT_EQ(p->plzort, "8000 Vindelo");
    EXPECT_EQ(p->telefonp, "044 1");
    EXPECT_EQ(p->telefonm, "079 1");
    EXPECT_EQ(p->emailp, "j@example.org");
    EXPECT_EQ(p->geburtsdatum, DateTime::Date(1995, 12, 24));
    EXPECT_TRUE(p->weiblich);
    // The third line adds a membership; its name and sex columns are ignored.
    ASSERT_EQ(p->vereine.size(), 2u);
    EXPECT_EQ(p->vereine[0].verein, "1.19.0.10.001");
    EXPECT_EQ(p->vereine[0].kategorie, "Aktiv-A G300m");
    EXPECT_EQ(p->vereine[0].taetigkeit, "");
    EXPECT_TRUE(p->vereine[0].jskursteilnehmer);
    EXPECT_EQ(p->vereine[1].verein, "1.19.0.10.002");
    EXPECT_EQ(p->vereine[1].taetigkeit, "Pr\xe4sident");

    const _stammdaten* q = doc.FindStammdaten(4712);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->plzort, " ");
    EXPECT_EQ(q->geburtsdatum, DateTime::Date(1985, 7, 3));
    EXPECT_FALSE(q->weiblich);
    EXPECT_FALSE(doc.IsModified());  // master records are not part of the competition
}

TEST_F(StammdatenImport, OnlyExactTextsSetTheFlags) {
    std::string file = kHeader;
    struct Case {
        const char* geschlecht;
        const char* js;
        bool weiblich;
        bool kurs;
    } cases[] = {
        {"w", "1", true, true}, {"W", "01", false, false},  {"m", "ja", false, false},
        {"", "", false, false}, {" w ", " 1 ", true, true}, {"weiblich", "1.0", false, false},
    };
    // Numbers from 100 up keep each case a separate person.
    int n = 100;
    for (const auto& c : cases)
        file += Line(std::to_string(n++), "1.19.0.10.001", c.geschlecht, c.js);
    ASSERT_EQ(Read(file), kImportOk);
    ASSERT_EQ(doc.Stammdaten().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(doc.Stammdaten()[i]->weiblich, cases[i].weiblich) << i;
        EXPECT_EQ(doc.Stammdaten()[i]->vereine[0].jskursteilnehmer, cases[i].kurs) << i;
    }
}

TEST_F(StammdatenImport, LinesThatDoNotQualifyAreSkipped) {
    // Kept are " 4711 " (trimmed), "abc" (no digits, so 0) and "-5x" (read as -5). Dropped are the
    // short lines, the empty line and the lines whose club field is empty or is the 9-character
    // number.
    ASSERT_EQ(Read(std::string("too;few\n") + kHeader + "1;2;3\n" +
                   Line(" 4711 ", "1.19.0.10.001") +  // number trimmed
                   Line("4712", "1.19.0.10") +        // club number of 9 characters
                   Line("4713", "") + ";;;;;;;;;;;;;;\n" + Line("abc", "1.19.0.10.001") +
                   Line("-5x", "12345678901")),
              kImportOk);
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_EQ(doc.Stammdaten().size(), 3u);
    EXPECT_EQ(doc.Stammdaten()[0]->adressnummer, 4711);
    EXPECT_EQ(doc.Stammdaten()[1]->adressnummer, 0);  // no digits give 0
    EXPECT_EQ(doc.Stammdaten()[2]->adressnummer, -5);
}

TEST_F(StammdatenImport, ManyPersonsInNoParticularOrderKeepTheirMemberships) {
    // Enough persons to make the lookup grow several times; the second pass runs
    // backwards so that no two lines of a person are neighbours.
    std::string file = kHeader;
    // Steps of 7919 from -20000000 spread the numbers over negative and positive values.
    const int persons = 5000;
    for (int i = 0; i < persons; ++i)
        file += Line(std::to_string(i * 7919 - 20000000), "1.19.0.10.001");
    for (int i = persons - 1; i >= 0; --i)
        file += Line(std::to_string(i * 7919 - 20000000), "1.19.0.10.002");
    ASSERT_EQ(Read(file), kImportOk);
    ASSERT_EQ(doc.Stammdaten().size(), static_cast<size_t>(persons));
    for (int i = 0; i < persons; ++i) {
        const _stammdaten& p = *doc.Stammdaten()[i];
        ASSERT_EQ(p.adressnummer, i * 7919 - 20000000);
        // Each person must be found again by number after both passes.
        ASSERT_EQ(doc.FindStammdaten(p.adressnummer), &p);
        ASSERT_EQ(p.vereine.size(), 2u) << i;
        EXPECT_EQ(p.vereine[0].verein, "1.19.0.10.001");
        EXPECT_EQ(p.vereine[1].verein, "1.19.0.10.002");
    }
}

TEST_F(StammdatenImport, HeaderOnlyGivesEmptyListAndReplacesTheOldOne) {
    Prefill();
    // A header without data still succeeds and empties the list, unlike a missing or empty file.
    EXPECT_EQ(Read(kHeader), kImportOk);
    EXPECT_TRUE(doc.Stammdaten().empty());
    EXPECT_EQ(doc.FindStammdaten(1), nullptr);
}

TEST_F(StammdatenImport, ShortLinesAfterATwelveColumnHeader) {
    // A header of the first twelve names is enough. Lines of 12 to 14 fields keep what
    // they hold; the missing membership columns read as empty.
    ASSERT_EQ(Read("ADRESSNUMMER;Geschlecht;vorname;nachname;strasse;plz;ort;telefonp;"
                   "telefonm;emailp;geburtsdatum;verein\n"
                   "4711;w;Ada;Brun;Weg 1;8000;Ort;;;;5.6.1990;1.19.0.10.001\n"
                   "4711;w;Ada;Brun;Weg 1;8000;Ort;;;;5.6.1990;1.19.0.10.002;Passiv\n"
                   "4712;m;Bo;Graf;;;;;;;;1.19.0.10.003;Aktiv;Kassier\n"),
              kImportOk);
    ASSERT_EQ(doc.Stammdaten().size(), 2u);
    const _stammdaten& a = *doc.Stammdaten()[0];
    EXPECT_EQ(a.adressnummer, 4711);
    EXPECT_EQ(a.nachname, "Brun");
    EXPECT_EQ(a.plzort, "8000 Ort");
    EXPECT_TRUE(a.weiblich);
    EXPECT_EQ(a.geburtsdatum, DateTime::Date(1990, 6, 5));
    ASSERT_EQ(a.vereine.size(), 2u);
    EXPECT_EQ(a.vereine[0].verein, "1.19.0.10.001");
    EXPECT_EQ(a.vereine[0].kategorie, "");
    EXPECT_EQ(a.vereine[1].kategorie, "Passiv");
    const _stammdaten& b = *doc.Stammdaten()[1];
    ASSERT_EQ(b.vereine.size(), 1u);
    EXPECT_EQ(b.vereine[0].taetigkeit, "Kassier");
    EXPECT_FALSE(b.vereine[0].jskursteilnehmer);
    // An empty birth date falls back to 2000-01-01.
    EXPECT_EQ(b.geburtsdatum, DateTime::Date(2000, 1, 1));
}

TEST_F(StammdatenImport, WrongHeaderEmptiesTheListAndIsReportedOnce) {
    Prefill();
    std::string swapped = kHeader;
    // The first 23 characters are "adressnummer;geschlecht"; swapping the two names makes the
    // header invalid.
    swapped.replace(0, 23, "geschlecht;adressnummer");
    EXPECT_EQ(Read(swapped + Line("4711", "1.19.0.10.001")), kImportFileError);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler!");
    EXPECT_EQ(prompt.Last().text,
              "Die angegebene Datei hat nicht das entsprechende Format, importieren ist nicht "
              "möglich!");
    // A wrong header clears the old list instead of keeping it.
    EXPECT_TRUE(doc.Stammdaten().empty());
    EXPECT_EQ(doc.FindStammdaten(4711), nullptr);
}

TEST_F(StammdatenImport, DefaultFileMissingFileAndEmptyFile) {
    test::TempDir tmp;
    FixedAppPaths paths(tmp.Path());
    EXPECT_EQ(DefaultStammdatenPath(paths), tmp / "Daten/ruv-schuetzen.csv");

    // Missing default file (and a missing folder on the way): silent, list kept.
    Prefill();
    EXPECT_EQ(ImportStammdaten(doc, "", prompt, paths), kImportFileMissing);
    EXPECT_EQ(ImportStammdaten(doc, tmp / "Daten/sub/x.csv", prompt, paths), kImportFileMissing);
    // A path that runs through a regular file as if it were a folder also counts as missing.
    EXPECT_EQ(ImportStammdaten(doc, test::FixturePath("schuetzen.csv") + "/x", prompt, paths),
              kImportFileMissing);  // a file where a folder should be
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc.Stammdaten().size(), 1u);

    // An empty file is silent too and keeps the list.
    test::WriteIn(tmp, "Daten/ruv-schuetzen.csv", "");
    EXPECT_EQ(ImportStammdaten(doc, "", prompt, paths), kImportFileEmpty);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc.Stammdaten().size(), 1u);

    test::WriteIn(tmp, "Daten/ruv-schuetzen.csv", kHeader + Line("7", "1.19.0.10.001"));
    EXPECT_EQ(ImportStammdaten(doc, "", prompt, paths), kImportOk);
    ASSERT_EQ(doc.Stammdaten().size(), 1u);
    EXPECT_EQ(doc.Stammdaten()[0]->adressnummer, 7);

    // A file that exists but cannot be read is reported with its path.
    EXPECT_EQ(ImportStammdaten(doc, tmp / "Daten", prompt, paths), kImportFileError);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler");
    EXPECT_EQ(prompt.Last().text, "Datei konnte nicht geladen werden:\r\n" + (tmp / "Daten") +
                                      "\r\n\r\nIst ein Ordner");
}

TEST_F(StammdatenImport, FindMitgliedschaftFollowsTheSections) {
    // The memberships are stored in file order: 009, 002, 001.
    ASSERT_EQ(Read(std::string(kHeader) + Line("1", "1.19.0.10.009") + Line("1", "1.19.0.10.002") +
                   Line("1", "1.19.0.10.001")),
              kImportOk);
    _sektion a, b, twin;
    a.vereinsnummer = "1.19.0.10.001";
    b.vereinsnummer = "1.19.0.10.002";
    twin.vereinsnummer = "1.19.0.10.002";
    doc.AddSektion(a);
    doc.AddSektion(b);
    doc.AddSektion(twin);
    const _stammdaten& p = *doc.FindStammdaten(1);
    // Not simply the first membership: the first whose club is this section.
    EXPECT_EQ(FindMitgliedschaft(doc, p, doc.SektionAt(0)), &p.vereine[2]);
    EXPECT_EQ(FindMitgliedschaft(doc, p, doc.SektionAt(1)), &p.vereine[1]);
    // A second section with the same club number is never reached.
    EXPECT_EQ(FindMitgliedschaft(doc, p, doc.SektionAt(2)), nullptr);
    _sektion other;
    other.id = 99;
    // A section that is not stored in the document finds no membership.
    EXPECT_EQ(FindMitgliedschaft(doc, p, other), nullptr);
}

}  // namespace
}  // namespace korvane
