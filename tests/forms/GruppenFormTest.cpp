/*
 * Tests the group dialog GruppenForm against a document with two sections. Horn holds five
 * ordinary shooters, one youth and one leader, and Arbon holds one shooter. Each test calls Open
 * first and then drives the form through SektionChosen, JugendClicked, AddMember, RemoveMember and
 * Ok. It checks the form's lists sektionen, frei and mitglieder, the messages the RecordingPrompt
 * caught, and what Ok wrote into the document. Before Ok, the form's moves stay in its own lists
 * and never reach the document.
 */
#include <gtest/gtest.h>

#include "core/KVDoc.h"
#include "forms/GruppenForm.h"
#include "support/RecordBuilders.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

// Reduces a list to its display texts so whole lists can be compared in order, e.g. "Aebi X" for
// surname Aebi and first name X.
std::vector<std::string> Texts(const std::vector<ListEntry>& v) {
    std::vector<std::string> t;
    for (const auto& e : v) t.push_back(e.name);
    return t;
}

class GruppenFormTest : public ::testing::Test {
protected:
    // The ids are in insertion order Egli, Aebi, Dietz, Baer, Carl, so ids[1] is Aebi, not the
    // second name in sorted order. Clearing the modified flag lets tests see whether the form
    // changed the document.
    GruppenFormTest() {
        horn = AddSektion(doc, "Horn");
        arbon = AddSektion(doc, "Arbon");
        for (const char* n : {"Egli", "Aebi", "Dietz", "Baer", "Carl"})
            ids.push_back(AddSchuetze(doc, {n, "X", horn, 1, 80}));
        jugend = AddSchuetze(doc, {"Zuber", "Y", horn, kKursJugend, 70});
        leiter = AddSchuetze(doc, {"Leu", "L", horn, kKursLeiter, 90});
        AddSchuetze(doc, {"Frei", "F", arbon, 2, 60});
        doc.SetModified(false);
    }
    // Returns the member count after the attempt, so a refused add shows up as an unchanged count
    // (4 stays 4).
    int Add(GruppenForm& f, int id) {
        f.AddMember(id);
        return static_cast<int>(f.mitglieder.size());
    }

    CKVDoc doc;
    test::RecordingPrompt prompt;
    int horn, arbon, jugend, leiter;
    std::vector<int> ids;
};

// With id 0 the form makes a new group and selects the alphabetically first section, Arbon,
// although Horn was added first.
TEST_F(GruppenFormTest, OpensOnTheFirstSectionWithItsShootersSorted) {
    GruppenForm f(doc, prompt, 0);
    f.Open();
    EXPECT_EQ(Texts(f.sektionen), (std::vector<std::string>{"Arbon", "Horn"}));
    EXPECT_EQ(f.sektion, arbon);
    EXPECT_TRUE(f.SektionEnabled());
    EXPECT_EQ(Texts(f.frei), (std::vector<std::string>{"Frei F"}));

    f.SektionChosen(horn);
    // Leaders never appear; youth only in a youth group.
    EXPECT_EQ(Texts(f.frei),
              (std::vector<std::string>{"Aebi X", "Baer X", "Carl X", "Dietz X", "Egli X"}));
    f.JugendClicked(true);
    EXPECT_EQ(Texts(f.frei), (std::vector<std::string>{"Zuber Y"}));
}

TEST_F(GruppenFormTest, ListsSortedInGermanOrder) {
    // Record bytes: \xC4 is "Ä", \xFC "ü".
    AddSektion(doc, "\xC4schi");
    for (const char* n : {"M\xFCller", "Mz", "\xC4rni", "abt"})
        AddSchuetze(doc, {n, "X", arbon, 2, 60});
    GruppenForm f(doc, prompt, 0);
    f.Open();
    EXPECT_EQ(Texts(f.sektionen), (std::vector<std::string>{"Arbon", "\xC4schi", "Horn"}));
    EXPECT_EQ(Texts(f.frei),
              (std::vector<std::string>{"abt X", "\xC4rni X", "Frei F", "M\xFCller X", "Mz X"}));
}

TEST_F(GruppenFormTest, LimitsOfNormalAndYouthGroups) {
    GruppenForm f(doc, prompt, 0);
    f.Open();
    f.SektionChosen(horn);
    EXPECT_TRUE(f.JugendEnabled());
    // Four ordinary shooters fill a normal group; once members are in it the youth box is
    // disabled.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Add(f, ids[i]), i + 1);
    EXPECT_FALSE(f.JugendEnabled());
    // The fifth add is refused, the count stays 4 and exactly one information message appears.
    EXPECT_EQ(Add(f, ids[4]), 4);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().text, "Diese Gruppe enthält bereits 4 Schützen!");
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Information);

    // Removing a member makes room again; an empty group enables the youth box again.
    f.RemoveMember(ids[0]);
    EXPECT_EQ(Add(f, ids[4]), 4);
    for (int id : {ids[1], ids[2], ids[3], ids[4]}) f.RemoveMember(id);
    EXPECT_TRUE(f.JugendEnabled());

    // Changing the section returns unsaved moves.
    f.AddMember(ids[0]);
    // Choosing a section again, even the same one, drops the unsaved member back into frei, which
    // holds all five again.
    f.SektionChosen(horn);
    EXPECT_TRUE(f.mitglieder.empty());
    EXPECT_EQ(f.frei.size(), 5u);

    // A youth group takes three.
    for (int i = 0; i < 3; ++i) AddSchuetze(doc, {"J" + std::to_string(i), "j", horn, 7, 50});
    // The youth list is Zuber plus J0 to J2, four in all. Only three are taken, and the fourth add
    // is refused with the limit of 3. The loop walks a copy because AddMember changes frei.
    f.JugendClicked(true);
    for (const auto& e : std::vector<ListEntry>(f.frei)) f.AddMember(e.id);
    EXPECT_EQ(f.mitglieder.size(), 3u);
    EXPECT_EQ(prompt.Last().text, "Diese Gruppe enthält bereits 3 Schützen!");
    EXPECT_TRUE(doc.Gruppen().empty());  // nothing reaches the document before OK
}

// "ALPHA 1" in Arbon blocks "Alpha 1" in Horn, so the name check ignores case and section. Ok asks
// to focus the name, adds no group and keeps the chosen member.
TEST_F(GruppenFormTest, NewGroupsNeedANameNoGroupHasInAnyCase) {
    AddGruppe(doc, arbon, "ALPHA 1");
    GruppenForm f(doc, prompt, 0);
    f.Open();
    f.SektionChosen(horn);
    f.AddMember(ids[0]);
    f.name = "Alpha 1";
    EXPECT_TRUE(f.Ok().focusName);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Gruppenname existiert bereits");
    EXPECT_EQ(prompt.Last().text,
              "Bitten wählen Sie einen neuen Namen, der Gruppenname muss eindeutig sein.");
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Information);
    EXPECT_EQ(doc.GruppeCount(), 1u);
    EXPECT_EQ(f.mitglieder.size(), 1u);

    // Case covers the umlauts too.
    AddGruppe(doc, arbon,
              "M\xDC"
              "HLE");
    // "m\xFChle" against "M\xDCHLE" is refused as well, so the count stays 2: Alpha 1 and this
    // one.
    f.name =
        "m\xFC"
        "hle";
    f.Ok();
    EXPECT_EQ(doc.GruppeCount(), 2u);

    f.name = "Alpha 2";
    // A new group is stored but the dialog stays open for the next one. Its punkte of 80 is Egli's
    // 80 points, the only member.
    const GruppenForm::Outcome o = f.Ok();
    EXPECT_FALSE(o.close);
    EXPECT_TRUE(o.focusName);
    ASSERT_EQ(doc.GruppeCount(), 3u);
    const _gruppe& g = doc.GruppeAt(2);
    EXPECT_EQ(g.name, "Alpha 2");
    EXPECT_EQ(g.sektion, horn);
    EXPECT_EQ(doc.FindSchuetze(ids[0])->gruppe, g.id);
    EXPECT_EQ(g.punkte, 80);  // recomputed
    // Ready for the next group: empty name, same section, the member gone from the lists.
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.sektion, horn);
    EXPECT_TRUE(f.mitglieder.empty());
    EXPECT_EQ(f.frei.size(), 4u);
}

// Aebi and Egli belong to g, Baer with gruppe -1 is shown as a member too, and Carl is the only
// free one. Dietz belongs to other and is in neither list. Editing locks the section and the youth
// box.
TEST_F(GruppenFormTest, EditingAGroup) {
    const int g = AddGruppe(doc, horn, "Alpha");
    const int other = AddGruppe(doc, arbon, "Beta");
    doc.FindSchuetze(ids[0])->gruppe = g;
    doc.FindSchuetze(ids[1])->gruppe = g;
    doc.FindSchuetze(ids[2])->gruppe = other;  // another group's member: in neither list
    doc.FindSchuetze(ids[3])->gruppe = -1;     // listed as a member
    doc.SetModified(false);

    GruppenForm f(doc, prompt, g);
    f.Open();
    EXPECT_EQ(f.sektion, horn);
    EXPECT_FALSE(f.SektionEnabled());
    EXPECT_FALSE(f.JugendEnabled());
    EXPECT_EQ(f.name, "Alpha");
    EXPECT_EQ(Texts(f.mitglieder), (std::vector<std::string>{"Aebi X", "Baer X", "Egli X"}));
    EXPECT_EQ(Texts(f.frei), (std::vector<std::string>{"Carl X"}));

    // Renaming to another group's name is accepted; a removed member leaves the group.
    f.name = "Beta";
    f.RemoveMember(ids[0]);
    // Renaming to Beta passes because the unique-name check is not applied when editing. The
    // removed Egli gets gruppe 0, Baer now gets g, and punkte becomes 160, Aebi's 80 plus Baer's
    // 80.
    EXPECT_TRUE(f.Ok().close);
    EXPECT_EQ(doc.FindGruppe(g)->name, "Beta");
    EXPECT_EQ(doc.FindSchuetze(ids[0])->gruppe, 0);
    EXPECT_EQ(doc.FindSchuetze(ids[1])->gruppe, g);
    EXPECT_EQ(doc.FindSchuetze(ids[3])->gruppe, g);
    EXPECT_EQ(doc.FindSchuetze(ids[2])->gruppe, other);
    EXPECT_EQ(doc.FindGruppe(g)->punkte, 160);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(GruppenFormTest, RenamingAloneMarksTheDocumentModified) {
    const int g = AddGruppe(doc, horn, "Alpha");
    doc.SetModified(false);
    GruppenForm f(doc, prompt, g);
    f.Open();
    // Ok with nothing changed leaves the document unmodified; the rename alone sets the flag.
    f.Ok();
    EXPECT_FALSE(doc.IsModified());
    f.name = "Gamma";
    f.Ok();
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace korvane
