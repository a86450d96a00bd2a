#include <gtest/gtest.h>

#include "core/Text.h"
#include "files/KrvWriter.h"
#include "forms/DocumentSteps.h"
#include "forms/ResultateForm.h"
#include "support/EntryFixture.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

using F = ResultateForm;
using test::AddSchuetze;

// The event of 2024 with the three sections of the fixture shooter file (see
// SchuetzeFormTest for its people) and three shooters in the file already: Anna Meier
// and Beat Meier of Colmar in one group, Anna's result 80 entered before, and the leader
// Karl Meierhans.
class ResultateFormTest : public test::EntryFixture {
protected:
    ResultateFormTest() {
        adlerhorst = AddSektion("Adlerhorst", "1.19.0.10.001", 2);
        birkenfeld = AddSektion("Birkenfeld", "1.19.0.10.002", 2);
        colmar = AddSektion("Colmar", "1.19.0.10.003", 2);
        gruppe = test::AddGruppe(doc, colmar, "Colmar 1");
        anna = AddSchuetze(doc, {.name = "Meier",
                                 .vorname = "Anna",
                                 .sektion = colmar,
                                 .kurs = 2,
                                 .punkte = 80,
                                 .gruppe = gruppe,
                                 .lizenz = 100});
        beat = AddSchuetze(doc, {.name = "Meier",
                                 .vorname = "Beat",
                                 .sektion = colmar,
                                 .kurs = 3,
                                 .gruppe = gruppe,
                                 .lizenz = 101});
        karl = AddSchuetze(doc, {.name = "Meierhans",
                                 .vorname = "Karl",
                                 .sektion = colmar,
                                 .kurs = kKursLeiter,
                                 .lizenz = 102});
        doc.SetModified(false);
        form.Open();
    }

    F::Outcome Suchen(const std::string& text) {
        form.eingabe = text;
        return form.EingabeReturn();
    }

    // Licence or name, Return, result, Return.
    F::Outcome Erfassen(const std::string& text, const std::string& ergebnis) {
        Suchen(text);
        form.ergebnis = ergebnis;
        return form.Speichern();
    }

    F form{doc, prompt, paths};
    int adlerhorst = 0, birkenfeld = 0, colmar = 0, gruppe = 0;
    int anna = 0, beat = 0, karl = 0;
};

TEST_F(ResultateFormTest, KnownShooterTakesHisResultAndTheSectionAndGroupAreRecounted) {
    EXPECT_EQ(doc.Stammdaten().size(), 5u);
    // Everyone without a result counts, the leader Karl too.
    EXPECT_EQ(form.Zaehler(), "0 erfasst, 2 ohne Resultat");

    F::Outcome o = Suchen("101");
    EXPECT_EQ(o.focus, F::kErgebnis);
    EXPECT_TRUE(o.selectAll);
    EXPECT_EQ(form.Gewaehlt(), "Meier Beat, Colmar, 3. Kurs");
    form.ergebnis = "85";
    form.tiefschuss = "7";
    o = form.Speichern();

    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(o.focus, F::kEingabe);
    EXPECT_EQ(form.eingabe, "");
    EXPECT_EQ(form.ergebnis, "");
    EXPECT_EQ(form.Gewaehlt(), "");
    const _schuetze& b = *doc.FindSchuetze(beat);
    EXPECT_EQ(b.punkte, 85);
    EXPECT_EQ(b.tiefschuss, 7);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.FindSektion(colmar)->wettkampf, 2);
    EXPECT_EQ(doc.FindGruppe(gruppe)->punkte, 165);
    EXPECT_EQ(form.Zaehler(), "1 erfasst, 1 ohne Resultat");
    ASSERT_EQ(form.Liste().size(), 1u);
    const F::Zeile z = form.Liste()[0];
    EXPECT_EQ(z.name, "Meier Beat");
    EXPECT_EQ(z.sektion, "Colmar");
    EXPECT_EQ(z.kurs, "3. Kurs");
    EXPECT_EQ(z.resultat, "85");
    EXPECT_TRUE(z.kranz);  // the award limit of the 3rd course is 76
}

TEST_F(ResultateFormTest, TypingAnotherLicenceDropsTheShooterLookedUp) {
    Suchen("101");
    form.eingabe = "100";
    form.EingabeGeaendert();
    EXPECT_EQ(form.Gewaehlt(), "");
    form.ergebnis = "85";
    EXPECT_EQ(form.Speichern().focus, F::kEingabe);
    EXPECT_EQ(doc.FindSchuetze(beat)->punkte, 0);
    EXPECT_EQ(doc.FindSchuetze(anna)->punkte, 80);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ResultateFormTest, TheOldResultIsShownAndAnUnchangedOneWritesNothing) {
    Suchen("100");
    EXPECT_EQ(form.ergebnis, "80");
    form.Speichern();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(form.Liste().size(), 1u);  // still counts as entered
}

// Shooters not in the file come from the master data by the shooter dialog's rules and
// join the file only with their result.
TEST_F(ResultateFormTest, ShooterFromTheMasterData) {
    struct Case {
        const char* lizenz;
        const char* name;
        int* sektion;
        int kurs;
        int flags;
    } cases[] = {
        // youth by age, the section of the course membership
        {"5003", "Klein Mia", &birkenfeld, kKursJugend,
         _schuetze::kFlagWeiblich | _schuetze::kFlagU15},
        // leader by age: "Aktiv-A G300m" of a club that is a section
        {"5002", "Alt Hans", &colmar, kKursLeiter, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lizenz);
        const size_t vorher = doc.SchuetzeCount();
        EXPECT_EQ(Suchen(c.lizenz).focus, F::kErgebnis);
        EXPECT_NE(form.Gewaehlt().find("(neu aus den Stammdaten)"), std::string::npos);
        EXPECT_EQ(doc.SchuetzeCount(), vorher);
        form.ergebnis = "70";
        form.Speichern();
        ASSERT_EQ(doc.SchuetzeCount(), vorher + 1);
        const _schuetze& s = doc.SchuetzeAt(vorher);
        EXPECT_EQ(s.lizenz, ParseIntText(c.lizenz));
        EXPECT_EQ(s.name + " " + s.vorname, c.name);
        EXPECT_EQ(s.sektion, *c.sektion);
        EXPECT_EQ(s.kurs, c.kurs);
        EXPECT_EQ(s.flags, c.flags);
        EXPECT_EQ(s.punkte, 70);
        EXPECT_EQ(form.Liste().front().schuetzeId, s.id);
    }
    EXPECT_TRUE(prompt.messages.empty());
    // Found in the file the second time: no new record.
    Suchen("5003");
    EXPECT_EQ(form.Gewaehlt(), "Klein Mia, Birkenfeld, U15");
}

TEST_F(ResultateFormTest, UnknownLicenceOffersTheShooterDialog) {
    // No: back to the licence, nothing created.
    F::Outcome o = Suchen("999");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Schütze nicht gefunden");
    EXPECT_NE(prompt.Last().text.find("999"), std::string::npos);
    EXPECT_EQ(prompt.Last().defaultAnswer, PromptAnswer::No);
    EXPECT_FALSE(o.schuetzeDialog);
    EXPECT_EQ(o.focus, F::kEingabe);
    EXPECT_EQ(form.Gewaehlt(), "");

    // Ja: the dialog opens; a shooter it saved with the licence takes the result.
    prompt.Answer(PromptAnswer::Yes);
    o = Suchen("999");
    EXPECT_TRUE(o.schuetzeDialog);
    EXPECT_EQ(o.lizenz, 999);  // the dialog starts with the number typed
    const int neu =
        AddSchuetze(doc, {.name = "Neu", .vorname = "Nora", .sektion = adlerhorst, .lizenz = 999});
    EXPECT_EQ(form.SchuetzeDialogClosed().focus, F::kErgebnis);
    form.ergebnis = "77";
    form.Speichern();
    EXPECT_EQ(doc.FindSchuetze(neu)->punkte, 77);

    // Closed without saving one: the licence stays to be looked at.
    prompt.Answer(PromptAnswer::Yes);
    Suchen("998");
    EXPECT_EQ(form.SchuetzeDialogClosed().focus, F::kEingabe);
    EXPECT_EQ(form.Gewaehlt(), "");

    // A master record of no section of the event cannot be placed without the dialog.
    prompt.Answer(PromptAnswer::Yes);
    o = Suchen("5004");
    EXPECT_TRUE(o.schuetzeDialog);
    EXPECT_EQ(o.lizenz, 5004);
    EXPECT_EQ(prompt.Last().heading, "Keine Sektion");
    EXPECT_NE(prompt.Last().text.find("Fremd Otto"), std::string::npos);
}

TEST_F(ResultateFormTest, NameStart) {
    // One shooter: taken.
    EXPECT_EQ(Suchen("meierh").focus, F::kErgebnis);
    EXPECT_EQ(form.Gewaehlt(), "Meierhans Karl, Colmar, Leiter");
    // The whole name of one, though another name starts with it.
    Suchen("MEIER BEAT");
    EXPECT_EQ(form.Gewaehlt(), "Meier Beat, Colmar, 3. Kurs");
    EXPECT_TRUE(prompt.messages.empty());

    // Several: they are named in name order and the user types on.
    F::Outcome o = Suchen("Meier");
    EXPECT_EQ(o.focus, F::kEingabe);
    EXPECT_FALSE(o.selectAll);
    EXPECT_EQ(form.eingabe, "Meier");
    EXPECT_EQ(form.Gewaehlt(), "");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Mehrere Schützen gefunden");
    const std::string& t = prompt.Last().text;
    EXPECT_LT(t.find("Meier Anna, Colmar"), t.find("Meier Beat, Colmar"));
    EXPECT_LT(t.find("Meier Beat, Colmar"), t.find("Meierhans Karl, Colmar"));

    // None.
    o = Suchen("Zuber");
    EXPECT_EQ(o.focus, F::kEingabe);
    EXPECT_EQ(prompt.Last().heading, "Schütze nicht gefunden");
    EXPECT_EQ(prompt.messages.size(), 2u);
}

// Each check asks; No goes back to the result with nothing written, Yes saves.
TEST_F(ResultateFormTest, PlausibilityQuestions) {
    struct Case {
        const char* name;
        const char* eingabe;
        const char* ergebnis;
        const char* heading;
        const char* inText;
    } cases[] = {
        {"above 100", "101", "105", "Resultat über 100", "105"},
        {"replaces a result", "100", "90", "Resultat ersetzen?", "schon das Resultat 80"},
        {"removes a result", "100", "", "Resultat ersetzen?", "löschen"},
        {"no course", "5001", "70", "Kurs fehlt", "Jung Lena"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        F f(doc, prompt, paths);  // a session of its own
        f.Open();
        f.eingabe = c.eingabe;
        f.EingabeReturn();
        const std::string gewaehlt = f.Gewaehlt();
        const size_t anzahl = doc.SchuetzeCount();
        f.ergebnis = c.ergebnis;
        prompt.Answer(PromptAnswer::No);
        F::Outcome o = f.Speichern();
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.Last().heading, c.heading);
        EXPECT_NE(prompt.Last().text.find(c.inText), std::string::npos) << prompt.Last().text;
        EXPECT_EQ(prompt.Last().defaultAnswer, PromptAnswer::No);
        EXPECT_EQ(o.focus, F::kErgebnis);
        EXPECT_TRUE(o.selectAll);
        EXPECT_EQ(f.ergebnis, c.ergebnis);
        EXPECT_EQ(f.Gewaehlt(), gewaehlt);
        EXPECT_EQ(doc.SchuetzeCount(), anzahl);
        EXPECT_FALSE(doc.IsModified());

        prompt.Answer(PromptAnswer::Yes);
        EXPECT_EQ(f.Speichern().focus, F::kEingabe);
        _schuetze* s = doc.FindSchuetzeByLizenz(ParseIntText(c.eingabe));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->punkte, ParseIntText(c.ergebnis));
        // Back to the fixture for the next case.
        s->punkte = s->id == anna ? 80 : 0;
        doc.SetModified(false);
    }
}

TEST_F(ResultateFormTest, ALicenceEnteredTwiceIsAskedOnceAndAListRowCorrectsWithoutAsking) {
    Erfassen("101", "85");
    prompt.Answer(PromptAnswer::No);
    Erfassen("101", "85");
    ASSERT_EQ(prompt.messages.size(), 1u);  // not asked about replacing, too
    EXPECT_EQ(prompt.Last().heading, "Schon erfasst");
    EXPECT_NE(prompt.Last().text.find("Resultat 85"), std::string::npos);
    form.Escape();

    Erfassen("100", "90");  // replaces 80: asked, default answer No
    EXPECT_EQ(doc.FindSchuetze(anna)->punkte, 80);
    prompt.Answer(PromptAnswer::Yes);
    form.ergebnis = "90";
    form.Speichern();
    EXPECT_EQ(doc.FindSchuetze(anna)->punkte, 90);
    const size_t gefragt = prompt.messages.size();

    // Newest first, each shooter once.
    ASSERT_EQ(form.Liste().size(), 2u);
    EXPECT_EQ(form.Liste()[0].schuetzeId, anna);
    EXPECT_EQ(form.Liste()[1].schuetzeId, beat);
    F::Outcome o = form.Korrigieren(beat);
    EXPECT_EQ(o.focus, F::kErgebnis);
    EXPECT_EQ(form.eingabe, "101");
    EXPECT_EQ(form.ergebnis, "85");
    form.ergebnis = "88";
    form.Speichern();
    EXPECT_EQ(prompt.messages.size(), gefragt);
    EXPECT_EQ(doc.FindSchuetze(beat)->punkte, 88);
    EXPECT_EQ(form.Liste()[0].schuetzeId, beat);
    EXPECT_EQ(doc.FindGruppe(gruppe)->punkte, 178);
}

TEST_F(ResultateFormTest, EscapeAndClosing) {
    Suchen("101");
    form.ergebnis = "85";
    EXPECT_FALSE(form.Escape().close);  // empties the line
    EXPECT_EQ(form.Gewaehlt(), "");
    EXPECT_EQ(form.eingabe, "");
    EXPECT_TRUE(form.Escape().close);
    EXPECT_TRUE(form.Schliessen().close);
    EXPECT_TRUE(prompt.messages.empty());

    // A result typed but not saved: Cancel stays, Yes saves and closes.
    Suchen("101");
    form.ergebnis = "85";
    prompt.Answer(PromptAnswer::Cancel);
    EXPECT_FALSE(form.Schliessen().close);
    EXPECT_EQ(prompt.Last().heading, "Resultat speichern?");
    prompt.Answer(PromptAnswer::Yes);
    EXPECT_TRUE(form.Schliessen().close);
    EXPECT_EQ(doc.FindSchuetze(beat)->punkte, 85);
}

TEST_F(ResultateFormTest, TiefschussFollowsTheShooterDialogsRule) {
    for (auto [typed, shown] : {std::pair{"0", ""}, {"7", "7"}, {"150", "100"}}) {
        form.tiefschuss = typed;
        form.TiefschussChanged();
        EXPECT_EQ(form.tiefschuss, shown) << typed;
    }
}

// Each saved entry is a step named after the shooter; Ctrl+Z in the entry takes back its
// last entry (a new shooter from the master data with it) and the list follows.
TEST_F(ResultateFormTest, EachEntryIsOneStepAndUndoTakesBackTheLastEntry) {
    DocumentSteps steps;
    steps.Reset(doc);
    F entry{doc, prompt, paths, &steps};
    entry.Open();
    auto erfassen = [&](const std::string& text, const std::string& ergebnis) {
        entry.eingabe = text;
        entry.EingabeReturn();
        entry.ergebnis = ergebnis;
        entry.Speichern();
    };
    const std::string start = WriteKrvDaten(doc);
    erfassen("101", "85");
    const std::string nachBeat = WriteKrvDaten(doc);
    erfassen("5003", "70");  // Klein Mia, new from the master data
    erfassen("100", "80");   // unchanged: no step
    EXPECT_EQ(steps.StepCount(), 2u);
    EXPECT_EQ(steps.UndoName(), "Resultat Klein Mia: 70");
    ASSERT_EQ(entry.Liste().size(), 3u);

    entry.eingabe = "10";  // a line begun is given up
    EXPECT_EQ(entry.Rueckgaengig().focus, F::kEingabe);
    EXPECT_EQ(entry.eingabe, "");
    EXPECT_EQ(WriteKrvDaten(doc), nachBeat);
    EXPECT_EQ(doc.FindSchuetzeByLizenz(5003), nullptr);
    ASSERT_EQ(entry.Liste().size(), 1u);
    EXPECT_EQ(entry.Liste()[0].name, "Meier Beat");
    EXPECT_EQ(steps.UndoName(), "Resultat Meier Beat: 85");
    EXPECT_EQ(steps.RedoName(), "Resultat Klein Mia: 70");  // the menu can redo it

    entry.Rueckgaengig();
    EXPECT_EQ(WriteKrvDaten(doc), start);
    EXPECT_TRUE(entry.Liste().empty());
    EXPECT_FALSE(steps.CanUndo());
    entry.Rueckgaengig();  // nothing left: nothing happens
    EXPECT_TRUE(prompt.messages.empty());

    // A change made elsewhere in between (an entry station) is not this entry's to undo.
    erfassen("101", "85");
    doc.FindSchuetze(karl)->punkte = 77;
    steps.Commit(doc, "Resultat von Tisch 2: Meierhans Karl");
    entry.Rueckgaengig();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.Last().text.find("(Resultat von Tisch 2: Meierhans Karl)"), std::string::npos);
    EXPECT_EQ(doc.FindSchuetze(beat)->punkte, 85);
    EXPECT_EQ(doc.FindSchuetze(karl)->punkte, 77);
}

}  // namespace
}  // namespace korvane
