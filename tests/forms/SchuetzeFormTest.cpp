/*
 * Tests the shooter entry form against a document of the 2024 event that has three sections and a
 * copied master shooter file. The tests cover looking a licence up in the document or in the
 * master records, and how the birth date and the course decide the course, the group list and the
 * result field. They also cover how saving writes the shooter and recounts sections and groups,
 * and when the form asks before assigning a section, creating a group or closing. Each fixture
 * gets its own temporary program folder, and the master file is read only if a test installs it
 * before Open. The recording prompt answers every question with the answer scripted before the
 * call that asks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/AppPaths.h"
#include "core/GeburtsdatumText.h"
#include "core/Text.h"
#include "forms/SchuetzeForm.h"
#include "scoring/Resultate.h"
#include "support/RecordBuilders.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

using F = SchuetzeForm;
using test::AddGruppe;
using test::AddSchuetze;

// The event of 2024 with three sections of the fixture shooter file's district:
// Lena Jung (5001, born 2007) is a course participant of Adlerhorst and an active
// member of Birkenfeld; Hans Alt (5002, born 2002) is "Aktiv-A G300m" of a club that is
// no section and of Colmar; Mia Klein (5003, born 2012) is a youth participant of
// Birkenfeld; Otto Fremd (5004) belongs to a club of another district only; Urs
// Mehrfach (5005, born 2008) is a passive member of Colmar and an active one of
// Adlerhorst, neither in the course.
class SchuetzeFormTest : public ::testing::Test {
protected:
    // The temporary folder is the program folder of the fixed paths, so every test reads its own
    // copy of the master file. The sections are added out of order and one name is in lowercase,
    // so the sorting test can show that the form sorts by name regardless of case.
    SchuetzeFormTest() : folder(test::MakeTempFolder()), paths(folder) {
        doc.jahr = 2024;
        colmar = AddSektion("Colmar", "1.19.0.10.003");
        adlerhorst = AddSektion("adlerhorst", "1.19.0.10.001");
        birkenfeld = AddSektion("Birkenfeld", "1.19.0.10.002");
    }

    // Adds a section that has only a name and a club number, and returns the id the document
    // assigns to it.
    int AddSektion(const std::string& name, const std::string& nummer) {
        _sektion s;
        s.name = name;
        s.vereinsnummer = nummer;
        return doc.AddSektion(std::move(s));
    }

    // Copies the fixture into the Daten folder under the name the form reads by default; with the
    // default copy options the copy throws if the target already exists, so a test installs a file
    // at most once.
    void InstallMasterFile(const std::string& fixture = "schuetzen.csv") {
        std::filesystem::create_directories(folder + "Daten");
        std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/ui/" + fixture,
                                   folder + "Daten/ruv-schuetzen.csv");
    }

    // Opens the form with the fixture master file in the program folder.
    void Open(int schuetzeId = 0) {
        // The file has to be in place before Open, because Open is where the master records are
        // read; a form opened without it has none.
        InstallMasterFile();
        form.Open(schuetzeId);
    }

    // Simulates typing into the licence field and leaving it, which is where the lookup runs; the
    // result says which field the form moves to.
    F::Outcome TypeLizenzAndLeave(const std::string& text) {
        form.lizenznummer = text;
        return form.LizenznummerLeft();
    }

    // Returns "(none)" for an unknown id, so a failing assertion stays readable instead of
    // dereferencing null.
    std::string SektionName(int id) {
        const _sektion* s = doc.FindSektion(id);
        return s ? s->name : "(none)";
    }

    // Collects the ids of the offered groups in list order; the first entry is 0, the empty
    // choice.
    std::vector<int> GruppenIds() {
        std::vector<int> ids;
        for (const ListEntry& e : form.gruppen) ids.push_back(e.id);
        return ids;
    }

    // The declaration order matters, because members are built in that order: paths needs folder,
    // and form needs doc, prompt and paths.
    std::string folder;
    FixedAppPaths paths;
    CKVDoc doc;
    test::RecordingPrompt prompt;
    SchuetzeForm form{doc, prompt, paths};
    int colmar = 0;
    int adlerhorst = 0;
    int birkenfeld = 0;
};

TEST_F(SchuetzeFormTest, OpeningReadsTheDefaultMasterFileAndSortsTheSections) {
    Open();
    EXPECT_TRUE(prompt.messages.empty());
    // All five master records of the fixture file are read.
    EXPECT_EQ(doc.Stammdaten().size(), 5u);
    ASSERT_EQ(form.sektionen.size(), 3u);
    EXPECT_EQ(form.sektionen[0].name, "adlerhorst");
    EXPECT_EQ(form.sektionen[1].name, "Birkenfeld");
    EXPECT_EQ(form.sektionen[2].name, "Colmar");
    // The preselected section is the first one in sorted order, not the first one added.
    EXPECT_EQ(form.sektion, adlerhorst);
    EXPECT_EQ(form.kurs, 0);
    EXPECT_EQ(form.geburtsdatum, "__.__.____");
    EXPECT_EQ(form.EditedId(), 0);
    // With no birth date the result field stays disabled, and with no course the group field is
    // enabled.
    EXPECT_FALSE(form.punkteEnabled);
    EXPECT_TRUE(form.gruppeEnabled);
}

TEST_F(SchuetzeFormTest, OpeningWithoutOrWithABrokenMasterFile) {
    form.Open(0);  // no file: no message, no master records
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(doc.Stammdaten().empty());
    // Without master records the lookup finds nobody, so the focus moves to the section field and
    // the name stays empty.
    EXPECT_EQ(TypeLizenzAndLeave("5001").focus, F::kSektion);
    EXPECT_EQ(form.name, "");

    // A broken fixture is refused as a whole: one error message, and the document still holds no
    // master records.
    InstallMasterFile("schuetzen-kopf-falsch.csv");
    // A new form is opened because the file is read only on Open.
    SchuetzeForm again(doc, prompt, paths);
    again.Open(0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler!");
    EXPECT_TRUE(doc.Stammdaten().empty());
    // The form works without master data; the membership check never asks.
    again.lizenznummer = "5001";
    again.LizenznummerLeft();
    // Colmar is not among the memberships of licence 5001, but nobody is asked, because without
    // master records there is nothing to compare against.
    again.SektionChosen(colmar);
    EXPECT_EQ(again.sektion, colmar);
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(SchuetzeFormTest, LicenceLookupInTheMasterRecords) {
    struct Case {
        const char* lizenz;
        const char* name;
        const char* geburtsdatum;
        int kurs;
        const char* sektion;
        const char* kategorie;
        bool gruppeEnabled;
    };
    const Case cases[] = {
        // 17 years: the course stays, the section of the course membership.
        {"5001", "Jung", "12.03.2007", 0, "adlerhorst", "Jugendliche G300m", true},
        // 22 years: leader, the section of an "Aktiv-A G300m" membership.
        {"5002", "Alt", "04.05.2002", kKursLeiter, "Colmar", "Aktiv-A G300m", false},
        // 12 years: youth.
        {"5003", "Klein", "01.09.2012", kKursJugend, "Birkenfeld", "Jugendliche G300m", true},
        // The only membership belongs to no section: the section stays.
        {"5004", "Fremd", "01.01.2006", 0, "adlerhorst", "", true},
        // No qualifying membership: the first one's section.
        {"5005", "Mehrfach", "01.01.2008", 0, "Colmar", "Passiv", true},
    };
    // Every case clears the mask and then sets the section and a typed result, so the test shows
    // which fields a master lookup overwrites and which it keeps.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lizenz);
        form.LeereMaske();
        form.SektionChosen(adlerhorst);
        form.ergebnis = "88";
        // A master record is not a document shooter: the focus stays where it is and EditedId
        // stays 0, so saving will add a new record.
        EXPECT_EQ(TypeLizenzAndLeave(c.lizenz).focus, F::kNone);
        EXPECT_EQ(form.EditedId(), 0);
        EXPECT_EQ(form.name, c.name);
        EXPECT_EQ(form.geburtsdatum, c.geburtsdatum);
        EXPECT_EQ(form.kurs, c.kurs);
        EXPECT_EQ(SektionName(form.sektion), c.sektion);
        EXPECT_EQ(form.kategorie, c.kategorie);
        // The group field is disabled only in the case where the lookup makes the shooter a
        // leader.
        EXPECT_EQ(form.gruppeEnabled, c.gruppeEnabled);
        EXPECT_EQ(form.ergebnis, "88");  // typed values stay
        EXPECT_EQ(form.lizenznummer, c.lizenz);
    }
    // The personal and address fields of 5001 are filled from its master record as well.
    form.LeereMaske();
    TypeLizenzAndLeave("5001");
    EXPECT_EQ(form.vorname, "Lena");
    EXPECT_TRUE(form.weiblich);
    EXPECT_EQ(form.strasse, "Talweg 1");
    EXPECT_EQ(form.wohnort, "8400 Vindelo");
    EXPECT_EQ(form.telefonP, "044 111");
    EXPECT_EQ(form.telefonG, "079 111");
    EXPECT_EQ(form.email, "lena@example.org");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SchuetzeFormTest, LicenceOfNobodyLeavesAnEmptyFormWithTheNumber) {
    Open();
    // An unknown number, a 15-digit number and a text with letters all count as no match: the
    // number stays as typed and every other field, the result too, is emptied.
    for (const char* lizenz : {"9999", "123456789012345", "12ab"}) {
        SCOPED_TRACE(lizenz);
        form.name = "Vorher";
        form.ergebnis = "70";
        EXPECT_EQ(TypeLizenzAndLeave(lizenz).focus, F::kSektion);
        EXPECT_EQ(form.lizenznummer, lizenz);
        EXPECT_EQ(form.name, "");
        EXPECT_EQ(form.ergebnis, "");
    }
    // An empty field is no lookup.
    form.name = "bleibt";
    // An empty licence field triggers no lookup, so the name typed before stays.
    TypeLizenzAndLeave("");
    EXPECT_EQ(form.name, "bleibt");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SchuetzeFormTest, LicenceOfAShooterInTheDocumentSwitchesToHimAndSaveUpdatesHim) {
    int g = AddGruppe(doc, birkenfeld, "Falken");
    // This shooter's licence is also in the master file, which tests that the document record
    // takes precedence.
    int id = AddSchuetze(
        doc, {"Meier", "Ida", birkenfeld, 3, 81, 40, g, 5001, DateTime::Date(2008, 2, 3)});
    Open();
    // Also a master record: the document wins.
    EXPECT_EQ(TypeLizenzAndLeave("5001").focus, F::kErgebnis);
    EXPECT_EQ(form.EditedId(), id);
    EXPECT_EQ(form.name, "Meier");
    EXPECT_EQ(form.sektion, birkenfeld);
    EXPECT_EQ(form.gruppe, g);
    EXPECT_EQ(form.kurs, 3);
    EXPECT_EQ(form.ergebnis, "81");
    EXPECT_EQ(form.tiefschuss, "40");
    EXPECT_EQ(form.geburtsdatum, "03.02.2008");
    // The category and the address still come from the master record with the same licence.
    EXPECT_EQ(form.kategorie, "Aktiv-A G300m");
    EXPECT_EQ(form.strasse, "Talweg 1");
    EXPECT_TRUE(form.punkteEnabled);

    form.ergebnis = "90";
    // Saving updates the same record in place and recounts its group, then resets the form to a
    // new shooter with the focus on the licence.
    EXPECT_EQ(form.Speichern().focus, F::kLizenznummer);
    EXPECT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(doc.FindSchuetze(id)->punkte, 90);
    EXPECT_EQ(doc.FindGruppe(g)->punkte, 90);
    EXPECT_EQ(form.EditedId(), 0);  // the form describes a new shooter again
}

TEST_F(SchuetzeFormTest, ShooterWithoutMasterRecordShowsNoOtherPersonsAddress) {
    int id = AddSchuetze(doc, {"Ohne", "Stamm", colmar, 2, 0, 0, 0, 4242});
    Open();
    // The first lookup fills the address from a master record, so the second lookup must clear it
    // again.
    TypeLizenzAndLeave("5001");
    EXPECT_EQ(form.strasse, "Talweg 1");
    // A document shooter without a master record empties every field taken from the master data
    // instead of keeping the previous person's data.
    TypeLizenzAndLeave("4242");
    EXPECT_EQ(form.EditedId(), id);
    for (const std::string* text : {&form.strasse, &form.wohnort, &form.telefonP, &form.telefonG,
                                    &form.email, &form.kategorie})
        EXPECT_EQ(*text, "");
}

TEST_F(SchuetzeFormTest, LookupKeepsTheChosenGroupWhileTheSectionOffersIt) {
    int g = AddGruppe(doc, adlerhorst, "Eiche");
    Open();
    // The group is set directly, so no lookup picks it.
    form.gruppe = g;
    TypeLizenzAndLeave("5004");  // the section stays
    EXPECT_EQ(form.gruppe, g);
    form.LeereMaske();
    form.gruppe = g;
    // The lookup moves the shooter to a section that does not offer the group, so the group resets
    // to 0.
    TypeLizenzAndLeave("5005");  // moves to Colmar
    EXPECT_EQ(form.gruppe, 0);
}

TEST_F(SchuetzeFormTest, SaveRightAfterTypingALicenceLooksItUpFirst) {
    const int da =
        AddSchuetze(doc, {"Da", "", colmar, 2, 86, 0, 0, 4711, DateTime::Date(2011, 1, 1)});
    Open();
    // A master record: the save fills the form and waits for a second save.
    form.lizenznummer = "5002";
    form.ergebnis = "77";
    EXPECT_FALSE(form.KeyPressed(F::Key::F8).close);
    EXPECT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(form.name, "Alt");
    EXPECT_EQ(form.ergebnis, "77");
    // The second F8 saves the master shooter as a new record with that licence and sends the focus
    // back to the licence.
    EXPECT_EQ(form.KeyPressed(F::Key::F8).focus, F::kLizenznummer);
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_EQ(doc.SchuetzeAt(1).name, "Alt");
    EXPECT_EQ(doc.SchuetzeAt(1).lizenz, 5002);

    // A shooter of the file is shown instead of getting a second record.
    form.lizenznummer = "4711";
    // The licence of a document shooter makes Speichern show that shooter and move to the result
    // instead of saving.
    EXPECT_EQ(form.Speichern().focus, F::kErgebnis);
    EXPECT_EQ(form.EditedId(), da);
    EXPECT_EQ(doc.SchuetzeCount(), 2u);

    // A number nobody has is saved as typed; so is one the form already looked up.
    form.LeereMaske();
    // A number nobody has causes no lookup step, so one save adds the record with this name and
    // number.
    form.lizenznummer = "9999";
    form.name = "Neu";
    form.KeyPressed(F::Key::F8);
    ASSERT_EQ(doc.SchuetzeCount(), 3u);
    EXPECT_EQ(doc.SchuetzeAt(2).name, "Neu");
    EXPECT_EQ(doc.SchuetzeAt(2).lizenz, 9999);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SchuetzeFormTest, LeavingTheLicenceShownAgainKeepsWhatWasTyped) {
    const int id =
        AddSchuetze(doc, {"Da", "", colmar, 2, 86, 0, 0, 4711, DateTime::Date(2011, 1, 1)});
    // While a shooter is being edited, leaving the licence field with the number already shown
    // must not reload the record over the typed values.
    Open(id);
    form.ergebnis = "91";
    form.name = "Dahinden";
    TypeLizenzAndLeave("4711");
    EXPECT_EQ(form.ergebnis, "91");
    EXPECT_EQ(form.name, "Dahinden");
    // After a lookup by the user too.
    form.LeereMaske();
    TypeLizenzAndLeave("5002");
    form.name = "Altmann";
    // The same holds after a lookup the user triggered: retyping that number keeps the edited
    // name.
    TypeLizenzAndLeave("5002");
    EXPECT_EQ(form.name, "Altmann");
}

TEST_F(SchuetzeFormTest, BirthDateLeft) {
    struct Row {
        const char* text;
        bool valid;
        int kurs;
    };
    // Each row gives the typed text, whether it is accepted, and the course that results when
    // course 3 was chosen before. The age is the event year minus the birth year: 2024 − 2003 = 21
    // makes a leader, and 2024 − 2010 = 14 makes a youth.
    const Row rows[] = {
        {"07.08.05__", true, 3},            // 7 August 2005: 19 years, the course stays
        {"31.04.2006", true, 3},            // read as 30 April
        {"01.01.2003", true, kKursLeiter},  // 21 years
        {"01.01.2004", true, 3},            // 20 years
        {"31.12.2009", true, 3},            // 15 years
        {"01.01.2010", true, kKursJugend},  // 14 years
        {"00.00.0000", true, kKursLeiter},  // clamped to 1 January 2000
        {"05.03.____", false, 3},           // empty year
        {"31.02.", false, 3},
        {"__.__.____", false, 3},
    };
    Open();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        form.LeereMaske();
        // Course 3 is chosen before each row, so the row shows whether the date overrides it.
        form.KursChosen(3);
        prompt.messages.clear();
        form.geburtsdatum = r.text;
        // A refused date takes the focus back.
        EXPECT_EQ(form.GeburtsdatumLeft().focus, r.valid ? F::kNone : F::kGeburtsdatum);
        EXPECT_EQ(form.kurs, r.kurs);
        // The result field is enabled exactly when the date is accepted.
        EXPECT_EQ(form.punkteEnabled, r.valid);
        // The group field follows the course and is disabled only for leaders.
        EXPECT_EQ(form.gruppeEnabled, r.kurs != kKursLeiter);
        if (r.valid) {
            EXPECT_TRUE(prompt.messages.empty());
        } else {
            ASSERT_EQ(prompt.messages.size(), 1u);
            const PromptMessage& m = prompt.Last();
            EXPECT_EQ(m.heading, "Ungültiges Geburtsdatum");
            EXPECT_EQ(m.text,
                      "Das Geburtsdatum muss im Format Tag.Monat.Jahr eingegeben werden. Falls "
                      "Tag und Monat nicht bekannt, dann jeweils 01 eingeben.");
            EXPECT_EQ(m.icon, PromptIcon::Error);
            EXPECT_EQ(m.buttons, PromptButtons::Ok);
        }
    }
}

TEST_F(SchuetzeFormTest, SaveWithAnIncompleteBirthDateStoresNoDate) {
    Open();
    form.name = "Ohne";
    // A date with a missing year stores no date at all, not a partial one.
    form.geburtsdatum = "05.03.____";
    form.Speichern();
    ASSERT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_FALSE(doc.SchuetzeAt(0).birthdate.valid);
    form.name = "Kurz";
    // The two-digit year is completed and stored as a full date.
    form.geburtsdatum = "07.08.05__";
    form.Speichern();
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_EQ(doc.SchuetzeAt(1).birthdate, DateTime::Date(2005, 8, 7));
}

TEST_F(SchuetzeFormTest, GroupListFollowsKindSectionAndRoom) {
    // The last argument true marks a youth group, as IsJugend shows further down.
    int jugendVoll = AddGruppe(doc, adlerhorst, "Junge", true);
    int normal = AddGruppe(doc, adlerhorst, "Buche");
    int andere = AddGruppe(doc, birkenfeld, "Aare");
    int normalVoll = AddGruppe(doc, adlerhorst, "Ahorn");
    int jugendFrei = AddGruppe(doc, adlerhorst, "Kids", true);
    int member = 0;
    // Three members fill a youth group and four fill a normal one; the expected lists show both
    // groups left out once they are full.
    for (int i = 0; i < 3; ++i)
        member = AddSchuetze(doc, {"J", "", adlerhorst, kKursJugend, 0, 0, jugendVoll});
    for (int i = 0; i < 4; ++i) AddSchuetze(doc, {"N", "", adlerhorst, 1, 0, 0, normalVoll});
    (void)andere;

    Open();
    EXPECT_EQ(GruppenIds(), (std::vector<int>{0, normal}));  // empty course: normal groups
    form.KursChosen(kKursJugend);
    EXPECT_EQ(GruppenIds(), (std::vector<int>{0, jugendFrei}));  // the full youth group is left out
    form.KursChosen(kKursLeiter);
    EXPECT_EQ(GruppenIds(), (std::vector<int>{0}));
    EXPECT_FALSE(form.gruppeEnabled);

    // One of the three members is edited: his full group is still offered.
    form.LeereMaske();
    // A second form opened on one of the members lists his own full group, since he already has a
    // place in it.
    SchuetzeForm edit(doc, prompt, paths);
    edit.Open(member);
    EXPECT_EQ(edit.gruppe, jugendVoll);
    std::vector<int> ids;
    for (const ListEntry& e : edit.gruppen) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<int>{0, jugendVoll, jugendFrei}));

    // A course change keeps the chosen group while it is listed.
    form.KursChosen(1);
    form.gruppe = normal;
    // The course changes to another normal course, the group stays offered and is kept; the youth
    // course drops it.
    form.KursChosen(2);
    EXPECT_EQ(form.gruppe, normal);
    form.KursChosen(kKursJugend);
    EXPECT_EQ(form.gruppe, 0);
}

TEST_F(SchuetzeFormTest, TiefschussIsLimited) {
    // TiefschussChanged rewrites the field: values above 100 become 100, while zero, negative and
    // empty values show as empty; the eleven-digit entry also ends at 100.
    const std::pair<const char*, const char*> cases[] = {
        {"150", "100"}, {"100", "100"}, {"55", "55"}, {"1", "1"},
        {"0", ""},      {"", ""},       {"-3", ""},   {"99999999999", "100"},
    };
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        form.tiefschuss = typed;
        form.TiefschussChanged();
        EXPECT_EQ(form.tiefschuss, shown);
    }
}

TEST_F(SchuetzeFormTest, AwardPreviewUsesTheCourseLimits) {
    struct Case {
        int kurs;
        const char* ergebnis;
        bool award;
    };
    // The border values show each limit: course 1 earns an award from 75, course 6 from 82, youth
    // from 74, and leaders or no course only at 100; an empty result never earns one.
    const Case cases[] = {
        {1, "75", true},
        {1, "74", false},
        {6, "81", false},
        {6, "82", true},
        {kKursJugend, "74", true},
        {kKursJugend, "73", false},
        {kKursLeiter, "100", true},
        {kKursLeiter, "99", false},
        {0, "100", true},
        {0, "99", false},
        {1, "", false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kurs) + " " + c.ergebnis);
        form.KursChosen(c.kurs);
        form.ergebnis = c.ergebnis;
        EXPECT_EQ(form.Auszeichnung(), c.award);
    }
}

TEST_F(SchuetzeFormTest, SaveWritesTheFlagsAndKeepsUnknownBits) {
    Open();
    form.name = "Klein";
    form.weiblich = true;
    form.KursChosen(kKursJugend);
    form.Speichern();
    ASSERT_EQ(doc.SchuetzeCount(), 1u);
    _schuetze& s = doc.SchuetzeAt(0);
    // The female box together with the youth course sets the female flag and the U15 flag.
    EXPECT_EQ(s.flags, _schuetze::kFlagWeiblich | _schuetze::kFlagU15);
    EXPECT_EQ(s.kurs, kKursJugend);

    // The form has no field for bit 0x10; the edit must clear the female and U15 bits and keep
    // this one.
    s.flags |= 0x10;
    SchuetzeForm edit(doc, prompt, paths);
    edit.Open(s.id);
    EXPECT_TRUE(edit.weiblich);
    edit.KursChosen(5);
    edit.weiblich = false;
    edit.Speichern();
    EXPECT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(s.flags, 0x10);
    EXPECT_EQ(s.kurs, 5);
}

TEST_F(SchuetzeFormTest, SaveStoresTheFormAndRecomputesTheOldAndTheNewSection) {
    int g = AddGruppe(doc, birkenfeld, "Falken");
    int id =
        AddSchuetze(doc, {"Weg", "Ulf", adlerhorst, 1, 90, 0, 0, 0, DateTime::Date(2009, 1, 1)});
    // These stored counts are set by hand, so the test shows that saving recomputes both sections
    // from their shooters.
    doc.FindSektion(adlerhorst)->wettkampf = 1;
    doc.FindSektion(adlerhorst)->kursbestand = 1;
    doc.FindSektion(birkenfeld)->kursbestand = 5;
    doc.SetModified(false);

    Open(id);
    form.SektionChosen(birkenfeld);
    form.gruppe = g;
    form.lizenznummer = "777";
    form.ergebnis = "85";
    form.tiefschuss = "150";
    form.TiefschussChanged();
    form.Speichern();

    const _schuetze& s = *doc.FindSchuetze(id);
    EXPECT_EQ(s.sektion, birkenfeld);
    EXPECT_EQ(s.gruppe, g);
    EXPECT_EQ(s.lizenz, 777);
    EXPECT_EQ(s.punkte, 85);
    // The low shot was limited to 100 when it was typed, and the unedited birth date is kept.
    EXPECT_EQ(s.tiefschuss, 100);
    EXPECT_EQ(s.birthdate, DateTime::Date(2009, 1, 1));
    const _sektion& neu = *doc.FindSektion(birkenfeld);
    EXPECT_EQ(neu.wettkampf, 1);
    EXPECT_EQ(neu.zaehlresultate, 4);
    // Birkenfeld now has one competitor and 4 counting results, so its result is 85 / 4 = 21.25.
    EXPECT_DOUBLE_EQ(neu.resultat, 21.25);
    EXPECT_EQ(doc.FindGruppe(g)->punkte, 85);
    // Adlerhorst lost its only competitor.
    EXPECT_EQ(doc.FindSektion(adlerhorst)->wettkampf, 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SchuetzeFormTest, EditingAShooterWithoutSectionStillMarksTheDocument) {
    CKVDoc leer;
    leer.jahr = 2024;
    // Section -1 means a shooter without a section: no section is recomputed, yet the save must
    // still mark the document as modified.
    int id = AddSchuetze(leer, {"Solo", "", -1, 1, 50});
    leer.SetModified(false);
    SchuetzeForm f(leer, prompt, paths);
    f.Open(id);
    EXPECT_EQ(f.sektion, -1);
    f.ergebnis = "60";
    f.Speichern();
    EXPECT_EQ(leer.FindSchuetze(id)->punkte, 60);
    EXPECT_EQ(leer.FindSchuetze(id)->sektion, -1);
    EXPECT_TRUE(leer.IsModified());
}

TEST_F(SchuetzeFormTest, ChoosingASectionOutsideTheMembershipsAsks) {
    Open();
    TypeLizenzAndLeave("5001");  // Adlerhorst and Birkenfeld
    // Birkenfeld is one of the memberships, so nobody is asked, and the category follows the
    // membership there.
    form.SektionChosen(birkenfeld);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(form.kategorie, "Aktiv-A G300m");

    form.SektionChosen(colmar);  // the default answer is No
    ASSERT_EQ(prompt.messages.size(), 1u);
    const PromptMessage& m = prompt.Last();
    EXPECT_EQ(m.heading, "Schütze gehört dieser Sektion nicht an!");
    EXPECT_EQ(m.text,
              "Für diesen Schützen gibt es unter dem Verein \"Colmar\" keinen Eintrag in der "
              "VVA.\r\nMöchten Sie den Schützen trotzdem dieser Sektion zuordnen?");
    EXPECT_EQ(m.icon, PromptIcon::Exclamation);
    EXPECT_EQ(m.buttons, PromptButtons::YesNo);
    EXPECT_EQ(m.defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(m.wide);
    // After No, both the section and the category stay as they were.
    EXPECT_EQ(form.sektion, birkenfeld);
    EXPECT_EQ(form.kategorie, "Aktiv-A G300m");

    prompt.Answer(PromptAnswer::Yes);
    form.SektionChosen(colmar);
    EXPECT_EQ(form.sektion, colmar);
    // After Yes the section changes, and the category empties because no membership matches it.
    EXPECT_EQ(form.kategorie, "");

    // A licence without master record never asks.
    form.LeereMaske();
    // Licence 4242 has no master record.
    TypeLizenzAndLeave("4242");
    form.SektionChosen(birkenfeld);
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(form.sektion, birkenfeld);
}

TEST_F(SchuetzeFormTest, NewGroup) {
    AddGruppe(doc, colmar, "Gr\xFCn");  // "Grün" in record bytes
    Open();
    form.SektionChosen(birkenfeld);

    form.KeyPressed(F::Key::F6);  // cancelled
    ASSERT_EQ(prompt.inputs.size(), 1u);
    EXPECT_EQ(prompt.inputs[0].title, "Neue Gruppe erstellen");
    EXPECT_EQ(prompt.inputs[0].text, "Gruppennamen:");
    EXPECT_EQ(prompt.inputs[0].preset, "Neuer Gruppenname");
    EXPECT_EQ(prompt.inputs[0].icon, PromptIcon::Question);
    EXPECT_EQ(doc.GruppeCount(), 1u);

    // The duplicate check ignores case and looks at the groups of every section.
    prompt.inputAnswers.push_back("GRÜN");  // the same name in another section
    form.NeueGruppe();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Gruppenname existiert bereits");
    EXPECT_EQ(prompt.Last().text,
              "Bitten wählen Sie einen neuen Namen, der Gruppenname muss eindeutig sein.");
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Information);
    EXPECT_EQ(doc.GruppeCount(), 1u);

    prompt.inputAnswers.push_back("Füchse");
    form.NeueGruppe();
    ASSERT_EQ(doc.GruppeCount(), 2u);
    const _gruppe& g = doc.GruppeAt(1);
    // The name is stored in record bytes, like the group added at the start.
    EXPECT_EQ(g.name,
              "F\xFC"
              "chse");
    EXPECT_EQ(g.sektion, birkenfeld);
    EXPECT_FALSE(g.IsJugend());
    // The new group belongs to the chosen section and becomes the form's group at once.
    EXPECT_EQ(form.gruppe, g.id);
    EXPECT_TRUE(doc.IsModified());

    // A birth date under 15 years makes a youth group, listed for the youth course.
    form.geburtsdatum = "01.01.2012";
    form.GeburtsdatumLeft();
    prompt.inputAnswers.push_back("Spatzen");
    form.NeueGruppe();
    ASSERT_EQ(doc.GruppeCount(), 3u);
    EXPECT_TRUE(doc.GruppeAt(2).IsJugend());
    EXPECT_EQ(form.gruppe, doc.GruppeAt(2).id);

    // The group stays when the shooter is not saved.
    prompt.Answer(PromptAnswer::No);
    EXPECT_TRUE(form.KeyPressed(F::Key::Escape).close);
    EXPECT_EQ(doc.GruppeCount(), 3u);
    EXPECT_EQ(doc.SchuetzeCount(), 0u);
}

TEST_F(SchuetzeFormTest, KeysOfTheDialog) {
    Open();
    EXPECT_TRUE(form.KeyPressed(F::Key::F4).close);  // empty: no question
    form.name = "Tipp";
    prompt.Answer(PromptAnswer::No);
    // F4 and Escape each ask before closing once something is typed; after No they close without
    // saving.
    EXPECT_TRUE(form.KeyPressed(F::Key::F4).close);
    prompt.Answer(PromptAnswer::No);
    EXPECT_TRUE(form.KeyPressed(F::Key::Escape).close);
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(doc.SchuetzeCount(), 0u);
    // F7 empties the mask and leaves the dialog open.
    EXPECT_FALSE(form.KeyPressed(F::Key::F7).close);
    EXPECT_EQ(form.name, "");
    form.name = "Eins";
    // Enter saves like F8, and the dialog stays open for the next shooter.
    EXPECT_FALSE(form.KeyPressed(F::Key::Enter).close);
    form.name = "Zwei";
    EXPECT_FALSE(form.KeyPressed(F::Key::F8).close);
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_EQ(doc.SchuetzeAt(0).name, "Eins");
    EXPECT_EQ(doc.SchuetzeAt(1).name, "Zwei");
}

TEST_F(SchuetzeFormTest, ALongNameIsStoredWhole) {
    Open();
    // A 10000-character name must be stored whole, without truncation.
    std::string name(10000, 'x');
    form.name = name;
    form.Speichern();
    ASSERT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(doc.SchuetzeAt(0).name, name);
}

TEST_F(SchuetzeFormTest, EditedShooterIsShown) {
    // A leader without a licence, result or date is shown with empty fields, the date mask, and a
    // disabled group field.
    int id = AddSchuetze(doc, {"Ohne", "Datum", colmar, kKursLeiter, 0, 0, 0, 0, DateTime{}});
    Open(id);
    EXPECT_EQ(form.EditedId(), id);
    EXPECT_EQ(form.lizenznummer, "");
    EXPECT_EQ(form.ergebnis, "");
    EXPECT_EQ(form.geburtsdatum, "__.__.____");
    EXPECT_EQ(form.sektion, colmar);
    EXPECT_FALSE(form.gruppeEnabled);
    EXPECT_FALSE(form.punkteEnabled);
    // LeereMaske resets the course, which enables the group field again, and keeps the section.
    form.LeereMaske();
    EXPECT_TRUE(form.gruppeEnabled);
    EXPECT_EQ(form.sektion, colmar);  // the section stays
    EXPECT_EQ(form.kurs, 0);
}

TEST_F(SchuetzeFormTest, MovingAShooterRecountsTheSectionAndTheGroupHeLeft) {
    int eiche = AddGruppe(doc, adlerhorst, "Eiche");
    std::vector<int> ids;
    for (int punkte : {80, 81, 82, 83})
        ids.push_back(AddSchuetze(
            doc, {"S", "", adlerhorst, 1, punkte, 0, eiche, 0, DateTime::Date(2010, 1, 1)}));
    // The count and the group points are computed first, so the save has stored values to correct.
    CountWettkampf(doc, adlerhorst);
    CalcGruppe(doc, eiche);
    ASSERT_EQ(doc.FindSektion(adlerhorst)->wettkampf, 4);

    Open(ids[0]);
    form.SektionChosen(birkenfeld);
    form.Speichern();
    EXPECT_EQ(doc.FindSektion(adlerhorst)->wettkampf, 3);
    EXPECT_EQ(doc.FindSektion(birkenfeld)->wettkampf, 1);
    // Moving to another section drops the shooter's group, so Eiche sums only the three shooters
    // who remain.
    EXPECT_EQ(doc.FindGruppe(eiche)->punkte, 81 + 82 + 83);
}

TEST_F(SchuetzeFormTest, ReturnInTheLicenceLooksUpANewNumberAndSavesALookedUpOne) {
    int mitDatum =
        AddSchuetze(doc, {"Da", "", colmar, 2, 86, 0, 0, 4711, DateTime::Date(2011, 1, 1)});
    AddSchuetze(doc, {"Ohne", "", colmar, 2, 0, 0, 0, 4712});
    struct Case {
        const char* lizenz;
        F::Field focus;  // where the lookup moves on
        const char* name;
    };
    const Case cases[] = {
        {"5002", F::kSektion, "Alt"},   // a master record
        {"4711", F::kErgebnis, "Da"},   // a shooter of the document
        {"4712", F::kSektion, "Ohne"},  // ... whose result cannot be typed yet
        {"9999", F::kSektion, ""},      // nobody
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lizenz);
        form.LeereMaske();
        form.lizenznummer = c.lizenz;
        // Return never closes here, and since no case saves, the record count stays at 2.
        const F::Outcome o = form.LizenznummerReturn();
        EXPECT_EQ(o.focus, c.focus);
        EXPECT_FALSE(o.close);
        EXPECT_EQ(form.name, c.name);
        EXPECT_EQ(doc.SchuetzeCount(), 2u);
    }
    // Return again on the number looked up saves.
    form.LeereMaske();
    form.lizenznummer = "4711";
    form.LizenznummerReturn();
    form.ergebnis = "90";
    // Return on a licence that was just looked up saves instead of looking it up again.
    EXPECT_EQ(form.LizenznummerReturn().focus, F::kLizenznummer);
    EXPECT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_EQ(doc.FindSchuetze(mitDatum)->punkte, 90);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SchuetzeFormTest, ShooterWithoutNameAndLicenceIsNotSaved) {
    struct Case {
        const char* name;
        const char* lizenz;
        bool saved;
    };
    // A name made only of spaces counts as empty; a name or a licence alone is enough to save.
    const Case cases[] = {
        {"", "", false},
        {"  ", "", false},
        {"Meier", "", true},
        {"", "4242", true},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.lizenz);
        prompt.messages.clear();
        const size_t vorher = doc.SchuetzeCount();
        form.LeereMaske();
        form.name = c.name;
        form.lizenznummer = c.lizenz;
        form.ergebnis = "77";
        const F::Outcome o = form.Speichern();
        // The focus returns to the licence whether the save is accepted or refused.
        EXPECT_EQ(o.focus, F::kLizenznummer);
        EXPECT_EQ(doc.SchuetzeCount(), vorher + (c.saved ? 1 : 0));
        if (c.saved) {
            EXPECT_TRUE(prompt.messages.empty());
            EXPECT_EQ(form.ergebnis, "");
        } else {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.Last().heading, "Bitte einen Namen oder eine Lizenznummer eingeben.");
            EXPECT_EQ(prompt.Last().icon, PromptIcon::Error);
            EXPECT_EQ(form.ergebnis, "77");  // what was typed stays
        }
    }
}

TEST_F(SchuetzeFormTest, UnsavedChangesOfTheForm) {
    int g = AddGruppe(doc, adlerhorst, "Eiche");
    int id = AddSchuetze(doc, {"Da", "", colmar, 2, 86, 0, 0, 4711, DateTime::Date(2011, 1, 1)});
    Open();
    EXPECT_FALSE(form.HasUnsavedChanges());
    form.SektionChosen(birkenfeld);  // the section stays from shooter to shooter
    EXPECT_FALSE(form.HasUnsavedChanges());
    form.SektionChosen(adlerhorst);

    // Each edit alone, on a cleared mask, must count as a change; a birth date counts even when
    // only partly typed.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"licence", [&] { form.lizenznummer = "1"; }},
        {"name", [&] { form.name = "N"; }},
        {"first name", [&] { form.vorname = "V"; }},
        {"female", [&] { form.weiblich = true; }},
        {"birth date", [&] { form.geburtsdatum = "01.__.____"; }},
        {"course", [&] { form.KursChosen(1); }},
        {"group", [&] { form.gruppe = g; }},
        {"result", [&] { form.ergebnis = "5"; }},
        {"low shot", [&] { form.tiefschuss = "5"; }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        form.LeereMaske();
        edit();
        EXPECT_TRUE(form.HasUnsavedChanges());
    }

    // A shooter shown as stored holds no changes until one is typed; saving ends them.
    form.LeereMaske();
    TypeLizenzAndLeave("4711");
    EXPECT_FALSE(form.HasUnsavedChanges());
    form.SektionChosen(birkenfeld);
    EXPECT_TRUE(form.HasUnsavedChanges());
    // Choosing the shooter's section again ends the change, so the form compares against the
    // record shown rather than keeping a flag.
    form.SektionChosen(colmar);
    EXPECT_FALSE(form.HasUnsavedChanges());
    form.ergebnis = "90";
    EXPECT_TRUE(form.HasUnsavedChanges());
    form.Speichern();
    EXPECT_FALSE(form.HasUnsavedChanges());

    // A master record looked up is not saved yet.
    TypeLizenzAndLeave("5001");
    EXPECT_TRUE(form.HasUnsavedChanges());
    SchuetzeForm edit(doc, prompt, paths);
    // Opening a stored shooter for editing starts with no unsaved changes.
    edit.Open(id);
    EXPECT_FALSE(edit.HasUnsavedChanges());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SchuetzeFormTest, ClosingWithUnsavedChangesAsks) {
    struct Case {
        const char* how;
        const char* name;  // "": the save is refused
        PromptAnswer answer;
        bool close;
        size_t saved;
    };
    const Case cases[] = {
        {"Ja", "Neu", PromptAnswer::Yes, true, 1},
        {"Ja, refused", "", PromptAnswer::Yes, false, 0},
        {"Nein", "Neu", PromptAnswer::No, true, 0},
        {"Abbrechen", "Neu", PromptAnswer::Cancel, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case gets a fresh document and prompt, so it starts with no shooters and no
        // messages.
        CKVDoc d;
        d.jahr = 2024;
        test::RecordingPrompt p;
        SchuetzeForm f(d, p, paths);
        f.Open(0);
        f.name = c.name;
        f.ergebnis = "80";
        p.Answer(c.answer);
        // Escape with a typed name or result always asks; the refused case still has its result
        // typed.
        const F::Outcome o = f.KeyPressed(F::Key::Escape);
        EXPECT_EQ(o.close, c.close);
        EXPECT_EQ(d.SchuetzeCount(), c.saved);
        ASSERT_GE(p.messages.size(), 1u);
        const PromptMessage& m = p.messages[0];
        EXPECT_EQ(m.heading, "Änderungen speichern?");
        EXPECT_EQ(m.text, "Der Schütze wurde noch nicht gespeichert.\r\nSpeichern?");
        EXPECT_EQ(m.icon, PromptIcon::Question);
        EXPECT_EQ(m.buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(m.defaultAnswer, PromptAnswer::Yes);
        // A refused save shows why and keeps what was typed.
        EXPECT_EQ(p.messages.size(), c.answer == PromptAnswer::Yes && !c.close ? 2u : 1u);
        if (!c.close) {
            EXPECT_EQ(f.ergebnis, "80");
        }
    }
}

}  // namespace
}  // namespace korvane
