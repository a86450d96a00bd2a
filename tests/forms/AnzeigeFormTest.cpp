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
        doc.SetModified(false);
    }

    // The names of the rows shown, the marked ones with a '*'.
    static std::vector<std::string> Names(const AnzeigeForm::Seite& s, size_t column) {
        std::vector<std::string> names;
        for (const AnzeigeForm::Zeile& z : s.rows)
            names.push_back(z.cells.at(column) + (z.markiert ? "*" : ""));
        return names;
    }
    static size_t ColumnOf(const AnzeigeForm::Seite& s, const std::string& title) {
        for (size_t c = 0; c < s.columns.size(); ++c)
            if (s.columns[c].title == title) return c;
        ADD_FAILURE() << "no column " << title;
        return 0;
    }

    FixedClock clock{DateTime::Make(2025, 6, 14, 16, 0, 0), 1'000};
    CKVDoc doc;
    int horn = 0;
};

TEST_F(AnzeigeFormTest, PagesTurnThroughEveryListAndBackToTheFirst) {
    AnzeigeForm form(clock, {{node::kEinzelrangliste, node::kLeiterrangliste}, 10});
    ASSERT_TRUE(form.Refresh(doc));
    form.SetRowsPerPage(3);
    EXPECT_EQ(form.PageCount(), 3 + 1);  // seven shooters, and the leader list is empty
    EXPECT_EQ(form.Titel(), "SG Horn, 14.06.2025");

    AnzeigeForm::Seite s = form.Current();
    EXPECT_EQ(s.titel, "Einzelrangliste");
    EXPECT_EQ(s.seite, "Seite 1 von 3");
    const size_t name = ColumnOf(s, "Name");
    EXPECT_EQ(Names(s, name), (std::vector<std::string>{"Schütze6 V", "Schütze5 V", "Schütze4 V"}));
    form.NextPage();
    form.NextPage();
    EXPECT_EQ(form.Current().seite, "Seite 3 von 3");
    EXPECT_EQ(form.Current().rows.size(), 1u);
    form.NextPage();
    s = form.Current();
    EXPECT_EQ(s.titel, "Leiterrangliste");
    EXPECT_EQ(s.seite, "");
    EXPECT_TRUE(s.rows.empty());
    form.NextPage();
    EXPECT_EQ(form.Current().seite, "Seite 1 von 3");
}

TEST_F(AnzeigeFormTest, NewAndChangedRowsAreMarkedForAWhileAndTheDocumentIsUntouched) {
    AnzeigeForm form(clock, {{node::kEinzelrangliste}, 10});
    form.Refresh(doc);
    form.SetRowsPerPage(20);
    const size_t name = ColumnOf(form.Current(), "Name");
    for (const std::string& n : Names(form.Current(), name))
        EXPECT_EQ(n.back(), 'V') << "nothing is marked at the start";
    EXPECT_FALSE(form.Refresh(doc)) << "an unchanged document is not computed again";

    doc.FindSchuetze(1)->punkte = 99;  // Schütze0 goes to the top
    AddSchuetze(doc, {.name = "Neu", .vorname = "N", .sektion = horn, .kurs = 2, .punkte = 75});
    const std::string before = WriteKrvDaten(doc);
    const uint64_t changes = doc.ChangeCount();
    ASSERT_TRUE(form.Refresh(doc));
    EXPECT_EQ(WriteKrvDaten(doc), before);
    EXPECT_EQ(doc.ChangeCount(), changes);

    const std::vector<std::string> shown = Names(form.Current(), name);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], "Schütze0 V*");
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& n) { return n.back() == '*'; }),
              2)
        << "the others only moved a rank";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Neu N*"), shown.end());

    clock.Advance(AnzeigeForm::kMarkiertMs - 1);
    EXPECT_EQ(Names(form.Current(), name)[0], "Schütze0 V*");
    doc.FindSchuetze(2)->punkte = 1;  // a later change does not end earlier marks
    doc.SetModified(true);
    form.Refresh(doc);
    EXPECT_EQ(Names(form.Current(), name)[0], "Schütze0 V*");
    clock.Advance(1);
    EXPECT_EQ(Names(form.Current(), name)[0], "Schütze0 V");
}

TEST_F(AnzeigeFormTest, TheChosenListsAndASectionAreShownAndAGoneSectionIsLeftOut) {
    EXPECT_EQ(AnzeigeListen(63, 0).size(), 6u);
    EXPECT_EQ(AnzeigeListen(1 | 8, horn),
              (std::vector<NodeCode>{node::kSektionsrangliste, node::kEinzelrangliste,
                                     SektionNode(horn)}));
    AnzeigeForm form(clock, {AnzeigeListen(0, horn), 10});
    form.Refresh(doc);
    EXPECT_EQ(form.Current().titel, "Sektion Horn");
    EXPECT_EQ(form.Current().rows.size(), 7u);
    doc.DeleteSektion(horn);
    form.Refresh(doc);
    EXPECT_EQ(form.PageCount(), 0);
    EXPECT_EQ(form.Current().titel, "");
}

}  // namespace
}  // namespace korvane
