/*
 * Tests result import from two sources: day files of shot lines with a start list and a correction
 * file beside them, and plain lists read as tables. Line and Starter build the synthetic input.
 * WerteTagAus sums shots per start number, BerechneResultateAusTag or BerechneResultateAusListe
 * turns the sums into preview rows against the document, and WendeResultateAn writes new and
 * confirmed rows but leaves unconfirmed conflicts as entered. The form test runs the same path
 * through files on disk and checks that choices made by hand survive a recomputed preview.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/KVDoc.h"
#include "core/SettingsStore.h"
#include "core/Text.h"
#include "files/KrvWriter.h"
#include "forms/UndoHistory.h"
#include "imports/ResultatImport.h"
#include "imports/ResultatImportForm.h"
#include "imports/SiusTag.h"
#include "support/RecordBuilders.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

// A competition of one section with four licensed shooters; Berger has 88 entered.
struct Competition {
    CKVDoc doc;
    int sektion, gruppe;
    // Licences run 101 to 104 because lizenz is incremented before use. Every shooter is in Horn
    // 1, and Berger's 88 is the result imports conflict with.
    Competition() {
        sektion = test::AddSektion(doc, "Horn");
        gruppe = test::AddGruppe(doc, sektion, "Horn 1");
        int lizenz = 100;
        for (const char* name : {"Aebi", "Berger", "Christen", "Dubach"}) {
            test::ShooterSpec s{name, "x", sektion, 3};
            s.lizenz = ++lizenz;
            s.gruppe = gruppe;
            test::AddSchuetze(doc, s);
        }
        doc.FindSchuetzeByLizenz(102)->punkte = 88;
        doc.SetModified(false);
    }
};

// One shot line of the day file, 28 fields, from the fields that matter.
struct Shot {
    // start is the start number and value the shot value; in the cases below kind 0 marks a
    // sighter and 8 a final shot.
    int start;
    int value;
    int kind = 1;
    int flag = 0;  // insert/delete flag
    // The cases below use 10 for a cross shot and 12 for an illegal one; the default 3 is what
    // counted shots carry.
    int logType = 3;
    // The programme the shot belongs to, as the programme filter and the programme counts read it.
    int fireKind = 0;
    int demo = 0;
};

// Writes the value twice, as an integer and with a decimal digit, and puts demo, flag, fireKind
// and logType at fields 14, 17, 20 and 22; every other field is fixed.
std::string Line(const Shot& s) {
    return Format(
        "%d;%d;%d;5;%d.%d;1234;10:15:02.31;0;-120;340;1;2.5;0;%d;7;0;%d;1;0;%d;0;%d;"
        "123456789;1;2;3;77;0\r\n",
        s.start, s.value, s.kind, s.value, 3, s.demo, s.flag, s.fireKind, s.logType);
}

std::string Lines(const std::vector<Shot>& shots) {
    std::string out;
    for (const Shot& s : shots) out += Line(s);
    return out;
}

// Start list lines: id number; start number; name; first name; and thirteen more fields.
std::string Starter(const char* id, int start, const char* name, const char* vorname) {
    // The display name is written as name then first name; lines end in CRLF like the shot lines.
    return Format("%s;%d;%s;%s;%s %s;SUI;JJ;;;1;5;1;08:00;5;1;0;0\r\n", id, start, name, vorname,
                  name, vorname);
}

TEST(SiusTag, EveryFlagCountsByTheRuleTable) {
    // Start 1 has match shots worth 27 and a hand-inserted 5 that counts despite log type 12: 32
    // from 4 shots. Ignored, cross, illegal, final and demo shots add nothing. Start 2 has 10 in
    // each of programmes 0 and 1, start 3 only a sighter, and the two start 4 values plus the
    // broken line are the 3 unreadable ones.
    const std::string tag = Lines({
                                {1, 9, 0},  // sighter
                                {1, 10},
                                {1, 9},
                                {1, 8},                  // match shots: 27
                                {1, 10, 1, 2},           // to be ignored
                                {1, 7, 1, 0, 10},        // cross shot
                                {1, 6, 1, 0, 12},        // illegal shot
                                {1, 5, 1, 1, 12},        // inserted by hand, log type 12: counts
                                {1, 10, 8},              // final shot
                                {1, 10, 1, 0, 3, 0, 1},  // demo
                                {2, 10},
                                {2, 10, 1, 0, 3, 1},  // programme 0 and 1
                                {3, 0, 0},            // a sighter alone
                                {4, 101},             // beyond any target: unreadable
                                {4, -1},
                            }) +
                            "kaputt;x\r\n\r\n";
    const std::string corrected = Line({1, 9});
    // The first correction counts as korrigiert for start 1; the second names start 9, which fired
    // no shot.
    const std::string mod = corrected + Line({9, 9});  // the second is not in the day file
    // Jürg is written as a Windows-1252 byte, so the start list is read in that encoding; Gast has
    // no id.
    const std::string stl = Starter("101", 1, "Aebi", "J\xFCrg") + Starter("", 2, "Gast", "Ida");

    // -1 takes every programme; starts 1 to 3 come out in order, and start 4, all unreadable,
    // yields no shooter.
    const TagAuswertung all = WerteTagAus(tag, stl, mod, -1);
    ASSERT_EQ(all.schuetzen.size(), 3u);
    EXPECT_EQ(all.schuetzen[0].resultat, 32);
    EXPECT_EQ(all.schuetzen[0].gezaehlt, 4);
    EXPECT_EQ(all.schuetzen[0].korrigiert, 1);
    EXPECT_EQ(all.schuetzen[0].lizenz, "101");
    EXPECT_EQ(all.schuetzen[0].name, "Aebi Jürg");
    EXPECT_EQ(all.schuetzen[1].resultat, 20);
    EXPECT_EQ(all.schuetzen[2].gezaehlt, 0);
    EXPECT_EQ(all.kodierung, "Windows-1252");
    EXPECT_EQ(all.unlesbar, 3);
    EXPECT_EQ(all.korrekturenOhneSchuss, 1);
    EXPECT_EQ(all.regelTreffer, (std::vector<int>{2, 1, 1, 1, 1, 1, 6, 0}));
    EXPECT_EQ(all.programme, (std::map<int, int>{{0, 9}, {1, 1}}));

    // Programme 1 keeps only one shot of start 2, so one shooter with 10 remains.
    const TagAuswertung one = WerteTagAus(tag, stl, mod, 1);
    ASSERT_EQ(one.schuetzen.size(), 1u);
    EXPECT_EQ(one.schuetzen[0].resultat, 10);
    EXPECT_NE(TagRegelnText(all).find("  zählt nicht Kreuzschuss (Protokolltyp 10): 1\n"),
              std::string::npos);
}

TEST(SiusTag, CompanionFilesBesideTheDayFile) {
    // Companion paths insert _stl or _mod before the extension; a dot in a folder name is not
    // taken for one.
    EXPECT_EQ(StartlistePfad("/ranges/20240601.csv"), "/ranges/20240601_stl.csv");
    EXPECT_EQ(KorrekturenPfad("/ranges/20240601.csv"), "/ranges/20240601_mod.csv");
    EXPECT_EQ(StartlistePfad("/a.b/tag"), "/a.b/tag_stl");
}

TEST(ResultateAusTag, LicenceFromTheStartListOrTheUsersMapping) {
    Competition c;
    // Sums per start number: 1 has 19, 2 has 20, 3 has 8 and 4 has 7.
    const std::string tag = Lines({{1, 10}, {1, 9}, {2, 10}, {2, 10}, {3, 8}, {4, 7}});
    const std::string stl = Starter("101", 1, "Aebi", "x") + Starter("102", 2, "Berger", "x") +
                            Starter("", 3, "Gast", "Ida") + Starter("999", 4, "Fremd", "Urs");
    const TagAuswertung t = WerteTagAus(tag, stl, "", -1);
    // Without a hand mapping start 3 has no licence and 999 names nobody; start 2 is Berger, whose
    // 88 differs from 20.
    ResultateVorschau v = BerechneResultateAusTag(c.doc, t, {});
    ASSERT_EQ(v.zeilen.size(), 4u);
    // The conflict comes first.
    EXPECT_EQ(v.zeilen[0].herkunft, "Startnummer 2");
    EXPECT_EQ(v.zeilen[0].aktion, ResultatAktion::Konflikt);
    EXPECT_EQ(v.zeilen[1].aktion, ResultatAktion::Neu);
    EXPECT_EQ(v.zeilen[2].aktion, ResultatAktion::Unbekannt);
    EXPECT_EQ(v.zeilen[2].grund, "Startnummer keinem Schützen zugeordnet");
    EXPECT_EQ(v.zeilen[3].grund, "kein Schütze mit Lizenz 999");

    // Mapping start number 3 to licence 103 by hand lets that row match Christen.
    v = BerechneResultateAusTag(c.doc, t, {{3, 103}});
    EXPECT_EQ(v.zeilen[2].aktion, ResultatAktion::Neu);
    EXPECT_EQ(v.zeilen[2].anzeigeName, "Christen x");
}

TEST(ResultateAusListe, RowsConflictsAndApplyAsOneUndoStep) {
    Competition c;
    UndoHistory history;
    history.Reset(c.doc);
    const std::string before = WriteKrvDaten(c.doc);
    const Tabelle t = LeseCsvTabelle(
        "Lizenz;Punkte;Tiefschuss\n"
        "101;91;3\n"
        "102;90;\n"     // Berger: 88 entered
        "103;;\n"       // no result
        "10x;80;\n"     // licence no number
        "101;70;\n"     // licence twice
        "555;80;\n"     // no such shooter
        "104;85;250\n"  // low shot above 100
        "102;88;\n");   // twice again
    ResultateVorschau v = BerechneResultateAusListe(c.doc, t, RateZuordnung(t));
    std::vector<std::string> lines;
    for (const ResultatZeile& z : v.zeilen)
        lines.push_back(z.herkunft + " " + ResultatAktionText(z.aktion) + " " + z.grund);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Zeile 3 Konflikt ",
                         "Zeile 2 neu ",
                         "Zeile 4 abgelehnt kein Resultat",
                         "Zeile 5 abgelehnt Lizenz „10x“ ist keine Zahl",
                         "Zeile 6 abgelehnt Lizenz 101 steht schon in Zeile 2",
                         "Zeile 7 ohne Schütze kein Schütze mit Lizenz 555",
                         "Zeile 8 neu ",
                         "Zeile 9 abgelehnt Lizenz 102 steht schon in Zeile 3",
                     }));
    EXPECT_EQ(v.zeilen[6].neuTiefschuss, 100);
    EXPECT_EQ(v.Zusammenfassung(),
              "2 neue Resultate, 1 Konflikt (0 bestätigt), 0 gleich, 1 ohne Schütze, 4 abgelehnt");

    // Keep mine: the conflict stays as entered.
    EXPECT_EQ(WendeResultateAn(c.doc, v), 2);
    // Only the two new rows were written; the unconfirmed conflict leaves Berger at 88.
    EXPECT_EQ(c.doc.FindSchuetzeByLizenz(102)->punkte, 88);
    EXPECT_EQ(c.doc.FindSchuetzeByLizenz(101)->punkte, 91);
    EXPECT_EQ(c.doc.FindSchuetzeByLizenz(101)->tiefschuss, 3);
    // The group total is recomputed from its members: 88 + 91 + 85 = 264, Christen having no
    // result.
    EXPECT_EQ(c.doc.FindGruppe(c.gruppe)->punkte, 88 + 91 + 85);
    ASSERT_TRUE(history.Record(c.doc, "Resultate importieren"));

    // Take theirs, confirmed: a second step.
    v = BerechneResultateAusListe(c.doc, t, RateZuordnung(t));
    // Computed against the changed document, 101 and 104 now match, so the confirmed conflict is
    // the one row written.
    v.BestaetigeAlle();
    EXPECT_EQ(WendeResultateAn(c.doc, v), 1);
    EXPECT_EQ(c.doc.FindSchuetzeByLizenz(102)->punkte, 90);
    ASSERT_TRUE(history.Record(c.doc, "Resultate importieren"));
    const std::string after = WriteKrvDaten(c.doc);
    // Two undos remove both import steps and bring back the original file.
    ASSERT_TRUE(history.Undo(c.doc));
    ASSERT_TRUE(history.Undo(c.doc));
    EXPECT_EQ(WriteKrvDaten(c.doc), before);
    ASSERT_TRUE(history.Redo(c.doc));
    ASSERT_TRUE(history.Redo(c.doc));
    EXPECT_EQ(WriteKrvDaten(c.doc), after);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// The window's form: a day file told from a list by its content, with its start list
// beside it; a start number mapped by hand; a confirmed conflict stays confirmed while
// the preview is computed anew.
TEST(ResultatImportForm, DayFileProgrammeStartNumbersAndConfirmations) {
    Competition c;
    test::TempDir dir;
    const std::string tag = dir / "20240601.csv";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // Oeffnen reads it.
    std::ofstream(tag) << Lines({{1, 10}, {1, 9, 1, 0, 3, 2}, {2, 10}, {3, 7}});
    // Named like the day file plus _stl, so Oeffnen finds the start list beside it.
    std::ofstream(dir / "20240601_stl.csv")
        << Starter("101", 1, "Aebi", "x") + Starter("102", 2, "Berger", "x");
    MemorySettingsStore settings;
    ResultatImportForm form(c.doc, settings);
    ASSERT_TRUE(form.Oeffnen(tag)) << form.Fehler();
    EXPECT_TRUE(form.IstTag());
    // Three start numbers were read; the start list holds no Windows-1252 bytes and counts as
    // UTF-8.
    EXPECT_EQ(form.Herkunft(), "Tagesdatei: 3 Schützen, Startliste UTF-8");
    ASSERT_EQ(form.Vorschau().zeilen.size(), 3u);
    EXPECT_EQ(form.Vorschau().zeilen[0].aktion, ResultatAktion::Konflikt);  // Berger, 88
    // Mapping start 3 to 104 recomputes the preview, and the confirmation of row 0 must survive
    // it.
    form.Bestaetige(0, true);
    form.SetzeStartnummer(3, 104);
    EXPECT_TRUE(form.Vorschau().zeilen[0].bestaetigt);
    EXPECT_EQ(form.Vorschau().zeilen[2].aktion, ResultatAktion::Neu);
    // The row shows the licence in use: the start list's, or the one given by hand.
    EXPECT_EQ(form.Vorschau().zeilen[1].lizenz, 101);
    EXPECT_EQ(form.Vorschau().zeilen[2].lizenz, 104);
    // Programme 0 drops Aebi's 9 fired in programme 2, leaving 10.
    form.WaehleProgramm(0);
    EXPECT_EQ(form.Vorschau().zeilen[1].neu, 10);  // Aebi without programme 2
    // Three rows are written: Berger's confirmed 10, Aebi's 10 and Dubach's 7.
    EXPECT_EQ(form.Uebernehmen(c.doc), 3);
    EXPECT_EQ(c.doc.FindSchuetzeByLizenz(102)->punkte, 10);
    EXPECT_EQ(c.doc.FindSchuetzeByLizenz(104)->punkte, 7);

    // A list is a list, whatever its name.
    const std::string list = dir / "20240602.csv";
    std::ofstream(list) << "Lizenz;Resultat\n103;77\n";
    // A .csv name with list content is read as a list, not a day file.
    ResultatImportForm other(c.doc, settings);
    ASSERT_TRUE(other.Oeffnen(list));
    EXPECT_FALSE(other.IstTag());
    EXPECT_EQ(other.Vorschau().zeilen[0].aktion, ResultatAktion::Neu);
}

}  // namespace
}  // namespace korvane
