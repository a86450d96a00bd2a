/*
 * Tests AnzeigeForm, the paged ranking display, against a small competition that the fixture
 * builds. Refresh reads the document into pages, and SetRowsPerPage cuts those pages. NextPage and
 * Current step through them, and the view wraps back to the first page. Rows that are new or
 * changed stay marked until the FixedClock has moved on by kMarkiertMs. AnzeigeListen turns a bit
 * mask and a section into the lists to show. Ausstehend counts the missing results, and
 * AnzeigeSpaltenbreiten shares a display width among a page's columns.
 */
#include "forms/AnzeigeForm.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "files/KrvWriter.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

class AnzeigeFormTest : public ::testing::Test {
protected:
    // Builds one section, Horn, with seven shooters in the same kurs who score 70 to 76, so each
    // shooter has a distinct rank.
    AnzeigeFormTest() {
        doc.verein = "SG Horn";
        doc.datum = "14.06.2025";
        doc.jahr = 2025;
        horn = AddSektion(doc, "Horn");
        for (int i = 0; i < 7; ++i)
            AddSchuetze(doc, {.name = "Sch\xFCtze" + std::to_string(i),  // record bytes
                              .vorname = "V",
                              .sektion = horn,
                              .kurs = 3,
                              .punkte = 70 + i});
        // Clears the flag that the adds set, so the starting document counts as unchanged; the
        // second test relies on this when it expects Refresh to return false.
        doc.SetModified(false);
    }

    // The names of the rows shown, the marked ones with a '*'.
    static std::vector<std::string> Names(const AnzeigeForm::Seite& s, size_t column) {
        std::vector<std::string> names;
        for (const AnzeigeForm::Zeile& z : s.rows)
            names.push_back(z.cells.at(column) + (z.markiert ? "*" : ""));
        return names;
    }
    // Returns 0 after recording the failure, so that the caller still gets a usable index and the
    // test goes on to report more.
    static size_t ColumnOf(const AnzeigeForm::Seite& s, const std::string& title) {
        for (size_t c = 0; c < s.columns.size(); ++c)
            if (s.columns[c].title == title) return c;
        ADD_FAILURE() << "no column " << title;
        return 0;
    }

    // Tests move this clock with Advance, which makes the expiry of the marks exact to the
    // millisecond.
    FixedClock clock{DateTime::Make(2025, 6, 14, 16, 0, 0), 1'000};
    CKVDoc doc;
    int horn = 0;
};

TEST_F(AnzeigeFormTest, PagesTurnThroughEveryListAndBackToTheFirst) {
    AnzeigeForm form(clock, {{node::kEinzelrangliste, node::kLeiterrangliste}, 10});
    ASSERT_TRUE(form.Refresh(doc));
    form.SetRowsPerPage(3);
    // Seven rows at three per page need three pages (3, 3, 1), and the empty leader list still
    // takes one page of its own.
    EXPECT_EQ(form.PageCount(), 3 + 1);  // seven shooters, and the leader list is empty
    EXPECT_EQ(form.Titel(), "SG Horn, 14.06.2025");

    AnzeigeForm::Seite s = form.Current();
    EXPECT_EQ(s.titel, "Einzelrangliste");
    EXPECT_EQ(s.seite, "Seite 1 von 3");
    const size_t name = ColumnOf(s, "Name");
    // Ordered by points from the top: Schütze6 has 76, Schütze5 has 75 and Schütze4 has 74.
    EXPECT_EQ(Names(s, name), (std::vector<std::string>{"Schütze6 V", "Schütze5 V", "Schütze4 V"}));
    form.NextPage();
    form.NextPage();
    EXPECT_EQ(form.Current().seite, "Seite 3 von 3");
    // The third page holds what is left: 7 - 2 * 3 = 1 row.
    EXPECT_EQ(form.Current().rows.size(), 1u);
    form.NextPage();
    s = form.Current();
    EXPECT_EQ(s.titel, "Leiterrangliste");
    // A list with no rows gets no page label.
    EXPECT_EQ(s.seite, "");
    EXPECT_TRUE(s.rows.empty());
    form.NextPage();
    // Turning past the last page of the last list comes back to the first page of the first list.
    EXPECT_EQ(form.Current().seite, "Seite 1 von 3");
}

TEST_F(AnzeigeFormTest, NewAndChangedRowsAreMarkedForAWhileAndTheDocumentIsUntouched) {
    AnzeigeForm form(clock, {{node::kEinzelrangliste}, 10});
    form.Refresh(doc);
    form.SetRowsPerPage(20);
    const size_t name = ColumnOf(form.Current(), "Name");
    for (const std::string& n : Names(form.Current(), name))
        EXPECT_EQ(n.back(), 'V') << "nothing is marked at the start";
    // Nothing changed since the last Refresh, so it returns false and computes nothing.
    EXPECT_FALSE(form.Refresh(doc)) << "an unchanged document is not computed again";

    // Id 1 is the first shooter added, Schütze0, whose 70 points become 99.
    doc.FindSchuetze(1)->punkte = 99;  // Schütze0 goes to the top
    AddSchuetze(doc, {.name = "Neu", .vorname = "N", .sektion = horn, .kurs = 2, .punkte = 75});
    // Records the written data and the change count, to show that Refresh only reads the document.
    const std::string before = WriteKrvDaten(doc);
    const uint64_t changes = doc.ChangeCount();
    ASSERT_TRUE(form.Refresh(doc));
    EXPECT_EQ(WriteKrvDaten(doc), before);
    EXPECT_EQ(doc.ChangeCount(), changes);

    const std::vector<std::string> shown = Names(form.Current(), name);
    // The seven shooters plus Neu, who has 75 points.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], "Schütze0 V*");
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& n) { return n.back() == '*'; }),
              2)
        << "the others only moved a rank";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Neu N*"), shown.end());

    // One millisecond before kMarkiertMs, the mark is still on.
    clock.Advance(AnzeigeForm::kMarkiertMs - 1);
    EXPECT_EQ(Names(form.Current(), name)[0], "Schütze0 V*");
    // The SetModified(true) that follows is what makes the next Refresh recompute after this
    // direct write.
    doc.FindSchuetze(2)->punkte = 1;  // a later change does not end earlier marks
    doc.SetModified(true);
    form.Refresh(doc);
    EXPECT_EQ(Names(form.Current(), name)[0], "Schütze0 V*");
    // At exactly kMarkiertMs after the refresh that made the mark, it is gone, even though a
    // refresh came later.
    clock.Advance(1);
    EXPECT_EQ(Names(form.Current(), name)[0], "Schütze0 V");
}

TEST_F(AnzeigeFormTest, TheChosenListsAndASectionAreShownAndAGoneSectionIsLeftOut) {
    // 63 has six bits set, and with section 0 no section list is added, which gives six lists.
    EXPECT_EQ(AnzeigeListen(63, 0).size(), 6u);
    EXPECT_EQ(AnzeigeListen(1 | 8, horn),
              (std::vector<NodeCode>{node::kSektionsrangliste, node::kEinzelrangliste,
                                     SektionNode(horn)}));
    // A mask of 0 together with a section gives only that section's list.
    AnzeigeForm form(clock, {AnzeigeListen(0, horn), 10});
    form.Refresh(doc);
    EXPECT_EQ(form.Current().titel, "Sektion Horn");
    EXPECT_EQ(form.Current().rows.size(), 7u);
    // Once the section is deleted, its list has nothing to show: no pages and an empty title.
    doc.DeleteSektion(horn);
    form.Refresh(doc);
    EXPECT_EQ(form.PageCount(), 0);
    EXPECT_EQ(form.Current().titel, "");
}

// Half entered: shooters and groups without a result are not ranked yet, the others keep
// their ranks, and the heading says how many results are missing.
TEST_F(AnzeigeFormTest, ShootersAndGroupsWithoutAResultAreNotRankedAndTheMissingAreCounted) {
    // Two complete groups: Horn 1 of four with results, Horn 2 of four without.
    const int gruppe = test::AddGruppe(doc, horn, "Horn 1");
    // Horn 1 takes the first four shooters, who have results; Horn 2 takes four new shooters with
    // no points.
    const int leer = test::AddGruppe(doc, horn, "Horn 2");
    for (size_t i = 0; i < 4; ++i) doc.SchuetzeAt(i).gruppe = gruppe;
    for (int i = 0; i < 4; ++i)
        AddSchuetze(doc, {.name = "Ohne" + std::to_string(i),
                          .vorname = "O",
                          .sektion = horn,
                          .kurs = 3,
                          .gruppe = leer});
    // Two leaders: Leiterin has no result and Leiter has 80 points.
    AddSchuetze(doc, {.name = "Leiterin", .vorname = "L", .sektion = horn, .kurs = kKursLeiter});
    AddSchuetze(
        doc,
        {.name = "Leiter", .vorname = "M", .sektion = horn, .kurs = kKursLeiter, .punkte = 80});
    AnzeigeForm form(
        clock, {{node::kEinzelrangliste, node::kLeiterrangliste, node::kGruppenrangliste}, 10});
    form.Refresh(doc);
    // 7 + 4 + 2 = 13 shooters, of whom the four Ohne and Leiterin (five in all) have no result.
    EXPECT_EQ(form.Ausstehend(), "Noch 5 von 13 Resultaten ausstehend");

    AnzeigeForm::Seite s = form.Current();
    // The leader with 80 points is not in this list; he shows up on the leader page.
    ASSERT_EQ(s.rows.size(), 7u) << "the seven with a result";
    // The ranks run from 1. to 7. with no gaps, as the unranked shooters are left out.
    EXPECT_EQ(s.rows.back().cells.at(0), "7.");
    form.NextPage();
    s = form.Current();
    EXPECT_EQ(Names(s, ColumnOf(s, "Name")), std::vector<std::string>{"Leiter M"});
    form.NextPage();
    s = form.Current();
    // Horn 2 has no results, so only Horn 1 is ranked.
    EXPECT_EQ(Names(s, ColumnOf(s, "Gruppenname")), std::vector<std::string>{"Horn 1"});

    for (size_t i = 0; i < doc.SchuetzeCount(); ++i)
        if (doc.SchuetzeAt(i).punkte == 0) doc.SchuetzeAt(i).punkte = 50;
    // The points were written straight into the records without setting the modified flag, so true
    // is passed here.
    form.Refresh(doc, true);
    EXPECT_EQ(form.Ausstehend(), "") << "nothing missing, no line";
}

// The display's columns: numbers take their widest text, names share the rest; a page
// whose numbers alone fill it shares everything by the list widths.
TEST(AnzeigeSpaltenbreitenTest, NumbersTakeTheirWidestTextAndNamesShareTheRest) {
    // Every character measures 10 in the cell font and 5 in the heading font, which keeps the
    // widths easy to work out by hand.
    const TextMass zehnJeZeichen = [](const std::string& t) {
        return static_cast<int>(t.size()) * 10;
    };
    const TextMass kopf = [](const std::string& t) { return static_cast<int>(t.size()) * 5; };
    AnzeigeForm::Seite seite;
    // Rank and Number columns are sized by their text; the other columns take shares of what is
    // left, in the ratio of their list widths.
    seite.columns = {{"Rang", 40, ColumnAlign::Right, CellKind::Rank},
                     {"Name", 200, ColumnAlign::Left},
                     {"Sektion", 100, ColumnAlign::Left},
                     {"Zählresultate", 60, ColumnAlign::Right, CellKind::Number}};
    seite.rows = {{{"1.", "Muster Hans", "Horn", "12"}, false},
                  {{"10.", "Ab", "Uster", "9"}, false}};
    // Rank: "10." is 30 wide; the heading "Zählresultate" (14 bytes) is 70 in its font.
    struct Fall {
        int breite;
        std::vector<int> erwartet;
    };
    for (const Fall& f :
         {Fall{1000, {30 + 4 + 2, 592, 296, 70 + 4 + 2}}, Fall{100, {10, 50, 25, 15}}}) {
        EXPECT_EQ(AnzeigeSpaltenbreiten(seite, f.breite, 2, kopf, zehnJeZeichen), f.erwartet)
            << f.breite;
    }
}

}  // namespace
}  // namespace korvane
