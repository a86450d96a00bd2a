/*
 * Checks the registration import from end to end: cell texts are parsed into dates and numbers,
 * list columns are mapped to record fields by heading or by a typed text, and a preview is
 * computed row by row against a small competition before it is applied. Each test builds a fresh
 * Competition, turns CSV text into a Tabelle with LeseCsvTabelle, guesses a Zuordnung, and hands
 * both to BerechneAnmeldungen, which leaves the document as it was. Applying goes through
 * WendeAnmeldungenAn, and the undo history must record the whole import as one step whose undo and
 * redo restore the written file byte for byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KVDoc.h"
#include "core/SettingsStore.h"
#include "core/Text.h"
#include "files/KrvWriter.h"
#include "forms/UndoHistory.h"
#include "imports/Anmeldungen.h"
#include "imports/ImportWerte.h"
#include "imports/Zuordnung.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

// A competition of 2024 with two sections, a group and a shooter with a licence.
struct Competition {
    CKVDoc doc;
    // Ids returned by the builders, used to check which section, group or shooter a preview row
    // points to.
    int thun, spiez, gruppe, hans;
    // Spiez gets a club number so a list can name it by that number, and Hans has licence 111,
    // course 3 and a full birth date in 2010 so rows can match, change or keep him.
    // SetModified(false) clears the flag the setup raised, so a test can check that a preview
    // leaves the document unmodified.
    Competition() {
        doc.jahr = 2024;
        thun = AddSektion(doc, "SV Thun");
        spiez = AddSektion(doc, "Spiez");
        doc.FindSektion(spiez)->vereinsnummer = "1.19.0.05.042";
        gruppe = AddGruppe(doc, thun, "Thun 1");
        test::ShooterSpec h{"Meier", "Hans", thun, 3};
        h.lizenz = 111;
        h.birthdate = DateTime::Date(2010, 5, 1);
        hans = AddSchuetze(doc, h);
        doc.SetModified(false);
    }
};

// Runs the usual chain: parse the CSV, guess the mapping from its first row, then compute the
// preview.
AnmeldungenVorschau Preview(const CKVDoc& doc, const std::string& csv) {
    const Tabelle t = LeseCsvTabelle(csv);
    return BerechneAnmeldungen(doc, t, RateZuordnung(t));
}

struct Expect {
    AnmeldungAktion aktion;
    const char* grund;
};

// The size is asserted first so the indexing below stays in range; SCOPED_TRACE names the failing
// row.
void ExpectRows(const AnmeldungenVorschau& v, const std::vector<Expect>& want) {
    ASSERT_EQ(v.zeilen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(v.zeilen[i].aktion, want[i].aktion);
        EXPECT_EQ(v.zeilen[i].grund, want[i].grund);
    }
}

TEST(ImportWerte, DatesAndNumbers) {
    // Each text and the date ImportDatum should give, printed as dd.mm.yyyy. Day numbers such as
    // 41029, with or without a fraction, and a bare year are accepted; impossible, partial or
    // negative values are not.
    struct Case {
        const char* text;
        const char* date;  // "" for none
    } const cases[] = {
        {"30.04.2012", "30.04.2012"},
        {"1.2.12", "01.02.2012"},
        {"2012-04-30", "30.04.2012"},
        {"2012-04-30T00:00:00", "30.04.2012"},
        {"30.04.2012 00:00", "30.04.2012"},
        {"41029", "30.04.2012"},
        {"41029.75", "30.04.2012"},
        {"2012", "01.01.2012"},
        {"31.02.2012", ""},
        {"2012-13-01", ""},
        {"60", ""},
        {"30.04", ""},
        {"abc", ""},
        {"", ""},
        {"-5", ""},
        {"12.ab.2012", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> d = ImportDatum(c.text);
        // An empty expected string stands for no date, so a parse that wrongly succeeds shows up
        // as a printed date.
        EXPECT_EQ(d ? FormatDate(*d) : std::string(), c.date);
    }
    // Surrounding spaces are trimmed and the full int range up to 2147483647 is accepted; one
    // more, trailing letters, a minus sign or an empty text yields no value.
    EXPECT_EQ(ImportZahl(" 123 "), 123);
    EXPECT_EQ(ImportZahl("2147483647"), 2147483647);
    EXPECT_FALSE(ImportZahl("2147483648"));
    EXPECT_FALSE(ImportZahl("12a"));
    EXPECT_FALSE(ImportZahl("-1"));
    EXPECT_FALSE(ImportZahl(""));
}

TEST(Zuordnung, GuessedFromHeadingsChangedByTextAndRemembered) {
    const Tabelle t = LeseCsvTabelle(
        "Lizenz-Nr.;Nachname;Vorname;Jahrgang;Verein;Bemerkung;Name\n1;Meier;Hans;2010;Thun;x;y\n");
    // Nachname becomes name and Jahrgang geburtsdatum, while Bemerkung and the plain Name column
    // stay unmapped.
    Zuordnung z = RateZuordnung(t);
    EXPECT_TRUE(z.kopfzeile);
    EXPECT_EQ(z.spalten,
              (std::vector<Feld>{Feld::Lizenz, Feld::Name, Feld::Vorname, Feld::Geburtsdatum,
                                 Feld::Sektion, Feld::Keins, Feld::Keins}));
    // Text lists only the mapped columns, as heading=field pairs in column order.
    EXPECT_EQ(z.Text(),
              "Lizenz-Nr.=lizenz,Nachname=name,Vorname=vorname,Jahrgang=geburtsdatum,"
              "Verein=sektion");

    std::string fehler;
    // Headings match regardless of case, and - removes a field: Bemerkung, column 5, now feeds the
    // group and the name has no column.
    EXPECT_TRUE(z.WendeTextAn("bemerkung=gruppe, Nachname=-", fehler)) << fehler;
    EXPECT_EQ(z.SpalteVon(Feld::Gruppe), 5u);
    EXPECT_FALSE(z.SpalteVon(Feld::Name));
    // A column can also be named by its letter: G is the seventh column, index 6, the Name column.
    EXPECT_TRUE(z.WendeTextAn("G=name", fehler));
    EXPECT_EQ(z.SpalteVon(Feld::Name), 6u);
    // An unknown heading and an unknown field are both refused, with a message that quotes the
    // pair.
    EXPECT_FALSE(z.WendeTextAn("Ort=name", fehler));
    EXPECT_EQ(fehler, "Die Zuordnung \"Ort=name\" nennt keine Spalte der Liste.");
    EXPECT_FALSE(z.WendeTextAn("Vorname=alter", fehler));
    EXPECT_EQ(fehler, "Die Zuordnung \"Vorname=alter\" nennt kein bekanntes Feld.");

    MemorySettingsStore settings;
    // The mapping is stored under this list's headings, so a fresh guess for the same headings
    // recalls the edited mapping.
    MerkeZuordnung(settings, z);
    Zuordnung again = RateZuordnung(t);
    ErinnereZuordnung(settings, again);
    EXPECT_EQ(again.spalten, z.spalten);
    // Other headings are another set.
    const Tabelle other = LeseCsvTabelle("Lizenz;Name\n");
    Zuordnung o = RateZuordnung(other);
    ErinnereZuordnung(settings, o);
    EXPECT_EQ(o.spalten, (std::vector<Feld>{Feld::Lizenz, Feld::Name}));
}

TEST(Zuordnung, WithoutHeadingsEveryRowIsData) {
    // A number and a name in the first row are no headings, so kopfzeile is false and every column
    // starts unmapped.
    const Tabelle t = LeseCsvTabelle("1;Meier\n2;Huber\n");
    Zuordnung z = RateZuordnung(t);
    EXPECT_FALSE(z.kopfzeile);
    EXPECT_EQ(z.spalten, (std::vector<Feld>{Feld::Keins, Feld::Keins}));
    std::string fehler;
    ASSERT_TRUE(z.WendeTextAn("A=lizenz,B=name", fehler));
    Competition c;
    // Both rows are counted, which shows that the first row is read as data; both end up refused.
    EXPECT_EQ(BerechneAnmeldungen(c.doc, t, z).Anzahl(AnmeldungAktion::Abgelehnt), 2);
}

TEST(Anmeldungen, PreviewRowByRow) {
    Competition c;
    // The file as written before the preview, compared at the end to show that computing a preview
    // writes nothing.
    const std::string before = WriteKrvDaten(c.doc);
    const AnmeldungenVorschau v =
        Preview(c.doc,
                "Lizenz;Name;Vorname;Geburtsdatum;Geschlecht;Sektion;Kurs;Gruppe\n"
                "222;Huber;Anna;12.03.2012;w;sv thun;;Thun 1\n"     // new, course from age
                "111;Meier;Hans;01.05.2010;m;SV Thun;4;\n"          // same licence, course differs
                "111;Meier;Hans;;;;;\n"                             // licence twice in the list
                "333;;Eva;;;;;\n"                                   // no name
                "44x;Graf;Urs;;;Spiez;;\n"                          // licence no number
                "555;Graf;Urs;31.02.2011;;Spiez;;\n"                // birth date no date
                "666;Roth;Lea;2000-01-15;;Neue SG;;Neue 1\n"        // section created, leader
                "777;Roth;Max;2008-01-15;;1.19.0.05.042;Leiter;\n"  // section by club number
                "888;Kurz;Tim;;;NEUE SG;U15;Thun 1\n"               // group of another section
                "999;Lang;Ida;;x;Spiez;;\n"                         // sex unknown
                "1000;Ohne;Sektion;2012;;;;\n"                      // no section
                ";Frei;Ben;41029;;Spiez;7;\n");                     // Excel date, no licence
    using A = AnmeldungAktion;
    ExpectRows(v, {
                      {A::Neu, "Kurs aus dem Alter: U15"},
                      {A::Aendern, "Kurs: Kurs 3 → Kurs 4"},
                      {A::Abgelehnt, "Lizenz 111 steht schon in Zeile 3"},
                      {A::Abgelehnt, "kein Name"},
                      {A::Abgelehnt, "Lizenz „44x“ ist keine Zahl"},
                      {A::Abgelehnt, "Geburtsdatum „31.02.2011“ ist kein Datum"},
                      {A::Neu,
                       "Kurs aus dem Alter: Leiter; Sektion „Neue SG“ wird erstellt; Gruppe "
                       "„Neue 1“ wird erstellt"},
                      {A::Neu, ""},
                      {A::Abgelehnt, "Gruppe „Thun 1“ gehört zu einer anderen Sektion"},
                      {A::Abgelehnt, "Geschlecht „x“ unbekannt (m oder w)"},
                      {A::Abgelehnt, "keine Sektion"},
                      {A::Neu, ""},
                  });
    EXPECT_EQ(v.zeilen[0].zeile, 2);
    EXPECT_EQ(v.zeilen[0].anzeigeName, "Huber Anna");
    EXPECT_TRUE(v.zeilen[0].schuetze.IsWeiblich());
    EXPECT_EQ(v.zeilen[0].schuetze.sektion, c.thun);
    EXPECT_EQ(v.zeilen[0].schuetze.gruppe, c.gruppe);
    EXPECT_EQ(v.zeilen[7].schuetze.sektion, c.spiez);
    // The day number 41029 in the last row is read as 30 April 2012.
    EXPECT_EQ(v.zeilen[11].schuetze.birthdate, DateTime::Date(2012, 4, 30));
    // Only Neue SG and Neue 1 are planned; the refused NEUE SG row adds nothing.
    EXPECT_EQ(v.neueSektionen.size(), 1u);
    EXPECT_EQ(v.neueGruppen.size(), 1u);
    EXPECT_EQ(v.Zusammenfassung(),
              "4 neue Schützen, 1 geändert, 0 unverändert, 7 abgelehnt; 1 neue Sektion; 1 neue "
              "Gruppe");
    // Nothing was written.
    EXPECT_EQ(WriteKrvDaten(c.doc), before);
    EXPECT_FALSE(c.doc.IsModified());
}

TEST(Anmeldungen, SectionFromTheMasterRecordsMemberships) {
    Competition c;
    // A master record whose address number equals the row's licence, with a membership under
    // Spiez's club number, supplies the section the list leaves out.
    auto person = std::make_unique<_stammdaten>();
    person->adressnummer = 4711;
    person->vereine.push_back({"1.19.0.05.042", "Aktiv-A G300m", "", false});
    c.doc.AddStammdaten(std::move(person));
    const AnmeldungenVorschau v = Preview(c.doc, "Lizenz;Name;Kurs\n4711;Zaugg;Leiter\n");
    ASSERT_EQ(v.zeilen.size(), 1u);
    EXPECT_EQ(v.zeilen[0].aktion, AnmeldungAktion::Neu);
    EXPECT_EQ(v.zeilen[0].schuetze.sektion, c.spiez);
}

TEST(Anmeldungen, HeaderOnlyAndEmptyLists) {
    Competition c;
    // A heading alone, an empty file and blank lines all give no rows and the same summary.
    for (const char* csv : {"Lizenz;Name\n", "", "\n\n"}) {
        const AnmeldungenVorschau v = Preview(c.doc, csv);
        EXPECT_TRUE(v.zeilen.empty());
        EXPECT_EQ(v.Zusammenfassung(), "Die Liste enthält keine Anmeldungen.");
    }
}

TEST(Anmeldungen, ApplyWritesOneUndoStepThatUndoesAndRedoesByteExact) {
    Competition c;
    UndoHistory history;
    // Reset takes the current state as the base, so Record after the import yields exactly one
    // step.
    history.Reset(c.doc);
    const std::string before = WriteKrvDaten(c.doc);
    const AnmeldungenVorschau v = Preview(c.doc,
                                          "Lizenz;Name;Vorname;Jahrgang;Sektion;Kurs;Gruppe\n"
                                          "222;Huber;Anna;2012;SV Thun;;Thun 1\n"
                                          "111;Meier;Hans;2010;Spiez;4;\n"
                                          "666;Roth;Lea;2000;Neue SG;;Neue 1\n"
                                          "667;Roth;Tom;2001;neue sg;;neue 1\n");
    // All four rows are applied. The fourth names neue sg and neue 1 in lower case and reuses the
    // section and group the third row creates, so one section and one group are added.
    ASSERT_EQ(WendeAnmeldungenAn(c.doc, v), 4);
    EXPECT_TRUE(c.doc.IsModified());
    ASSERT_TRUE(history.Record(c.doc, "Anmeldungen importieren"));
    EXPECT_EQ(history.StepCount(), 1u);

    ASSERT_EQ(c.doc.SektionCount(), 3u);
    // New sections come after Thun and Spiez, so index 2 is the created one.
    const _sektion& neu = c.doc.SektionAt(2);
    EXPECT_EQ(neu.name, "Neue SG");
    ASSERT_EQ(c.doc.GruppeCount(), 2u);
    EXPECT_EQ(c.doc.GruppeAt(1).sektion, neu.id);
    const _schuetze* hans = c.doc.FindSchuetze(c.hans);
    // Hans moves to Spiez with course 4, and his Thun group is dropped because it belongs to the
    // old section.
    EXPECT_EQ(hans->sektion, c.spiez);
    EXPECT_EQ(hans->kurs, 4);
    EXPECT_EQ(hans->gruppe, 0);  // the group stayed with the old section
    const _schuetze* anna = c.doc.FindSchuetzeByLizenz(222);
    ASSERT_TRUE(anna);
    // Names are stored as Windows-1252 bytes, converted from the UTF-8 list.
    EXPECT_EQ(anna->name, Utf8ToCp1252("Huber"));
    EXPECT_EQ(anna->gruppe, c.gruppe);
    EXPECT_EQ(c.doc.FindSchuetzeByLizenz(667)->gruppe, c.doc.GruppeAt(1).id);

    // Undo must give back the file written before the import, and Redo the file after it, byte for
    // byte.
    const std::string after = WriteKrvDaten(c.doc);
    ASSERT_TRUE(history.Undo(c.doc));
    EXPECT_EQ(WriteKrvDaten(c.doc), before);
    ASSERT_TRUE(history.Redo(c.doc));
    EXPECT_EQ(WriteKrvDaten(c.doc), after);
}

TEST(Anmeldungen, RecordTextsAreWindows1252AndRefusedRowsChangeNothing) {
    Competition c;
    // Single high bytes make the list read as Windows-1252; the second row has no name.
    const Tabelle t = LeseCsvTabelle("Name;Vorname;Sektion\nM\xFCller;J\xFCrg;Z\xFCrich\n;;Leer\n");
    EXPECT_EQ(t.kodierung, "Windows-1252");
    const AnmeldungenVorschau v = BerechneAnmeldungen(c.doc, t, RateZuordnung(t));
    ASSERT_EQ(v.zeilen.size(), 2u);
    // The preview shows UTF-8 text, while the record keeps the Windows-1252 bytes checked below.
    EXPECT_EQ(v.zeilen[0].anzeigeName, "Müller Jürg");
    EXPECT_EQ(v.neueSektionen.size(), 1u);  // the refused row's section is not created
    // Only the first row is applied: Müller lands at shooter index 1 after Hans, and Zürich at
    // section index 2.
    ASSERT_EQ(WendeAnmeldungenAn(c.doc, v), 1);
    EXPECT_EQ(c.doc.SchuetzeAt(1).name, "M\xFCller");
    EXPECT_EQ(c.doc.SektionAt(2).name, "Z\xFCrich");
}

// A list that gives the year of birth alone does not overwrite the full date entered
// for that year; another year replaces it.
TEST(Anmeldungen, YearAloneKeepsTheFullDateOfThatYear) {
    Competition c;
    const AnmeldungenVorschau same = Preview(c.doc, "Lizenz;Name;Jahrgang\n111;Meier;2010\n");
    ASSERT_EQ(same.zeilen.size(), 1u);
    // Jahrgang 2010 agrees with the stored 1 May 2010, so the row is unchanged and keeps the full
    // date.
    EXPECT_EQ(same.zeilen[0].aktion, AnmeldungAktion::Gleich);
    EXPECT_EQ(same.zeilen[0].schuetze.birthdate, DateTime::Date(2010, 5, 1));
    const AnmeldungenVorschau other = Preview(c.doc, "Lizenz;Name;Jahrgang\n111;Meier;2011\n");
    ASSERT_EQ(other.zeilen.size(), 1u);
    // A different year replaces the date with 1 January of that year, and the reason says only the
    // year was given.
    EXPECT_EQ(other.zeilen[0].aktion, AnmeldungAktion::Aendern);
    EXPECT_EQ(other.zeilen[0].grund,
              "Geburtsdatum: 01.05.2010 → 01.01.2011; nur Jahrgang: 01.01.2011");
}

TEST(Anmeldungen, TextListsEveryRowAndTheSummary) {
    Competition c;
    const AnmeldungenVorschau v = Preview(c.doc, "Lizenz;Name;Sektion\n111;Meier;SV Thun\n;;x\n");
    // One line per row with its file line, its action and the name or reason, then the summary.
    EXPECT_EQ(AnmeldungenText(v),
              "Zeile 2: unverändert – Meier Hans\n"
              "Zeile 3: abgelehnt (kein Name)\n"
              "0 neue Schützen, 0 geändert, 1 unverändert, 1 abgelehnt\n");
}

}  // namespace
}  // namespace korvane
