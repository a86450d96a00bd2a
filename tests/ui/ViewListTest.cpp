/*
 * Drives a real CViewList through FakeHost: the section, group and shooter entry lists and an
 * evaluation list, header sorting, keeping the selection across fills, editing, deleting with its
 * confirmation texts, the context menu and double-click. Records are added with the shared
 * builders, then the list is filled, or shown with a mode and node. Rows are selected through the
 * selection model, the way a user's clicks would select them. The fake dialogs record the kind and
 * id of each call and can change the document through their effect, so tests see what the list
 * does after a dialog closes.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <memory>

#include "FakeHost.h"
#include "UiTestSupport.h"
#include "core/District.h"
#include "ui/Commands.h"
#include "ui/ViewList.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

class ViewListTest : public ::testing::Test {
protected:
    // Each test gets a new list tied to the host both ways: the host forwards fills and commands
    // to the list, and the list asks the host for its document, prompt and dialogs.
    void SetUp() override {
        list = std::make_unique<CViewList>();
        host.list = list.get();
        list->SetHost(&host);
        list->resize(800, 400);
    }

    // Setting the mode and node alone does not refill the list; Fill(false) then rebuilds the
    // rows, and the columns too when the node changed.
    void Show(ListMode mode, int node) {
        list->SetModeAndNode(mode, node);
        list->Fill(false);
    }

    // The selection is cleared, then each row is selected whole and made current, so the last row
    // listed becomes the current record.
    void SelectRows(std::initializer_list<int> rows) {
        list->selectionModel()->clearSelection();
        for (int r : rows)
            list->selectionModel()->setCurrentIndex(
                list->Model().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString Cell(int row, int col) { return list->Model().CellText(row, col); }

    // Texts of the context menu's items, "-" for separators, "*" marking the default.
    std::vector<std::string> MenuTexts() {
        // The caller owns the returned menu, which may be null; the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(list->BuildContextMenu());
        std::vector<std::string> t;
        if (!menu) return t;
        for (QAction* a : menu->actions()) {
            std::string s = a->isSeparator() ? "-" : a->text().toStdString();
            if (a == menu->defaultAction()) s += "*";
            t.push_back(s);
        }
        return t;
    }

    test::FakeHost host;
    std::unique_ptr<CViewList> list;
};

TEST_F(ViewListTest, FirstFillShowsTheSectionEntryList) {
    AddSektion(host.doc, "Alpha");
    list->Fill(false);
    EXPECT_EQ(list->Mode(), ListMode::Erfassen);
    // With no SetModeAndNode call, the first fill shows node 1, the sections, in entry mode.
    EXPECT_EQ(list->ShownNodeCode(), 1);
    EXPECT_EQ(list->Model().columnCount(), 4);
    EXPECT_EQ(list->header()->sectionSize(0), 250);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Alpha"));
}

TEST_F(ViewListTest, ColumnsChangeOnlyWithNodeOrForce) {
    AddSektion(host.doc, "A");
    host.doc.county = kCountyQuarnholt;
    list->Fill(false);
    // With this district set the section list has seven columns; after a district change a normal
    // fill keeps them and only leaves the fifth cell empty, while Fill(true) rebuilds them to
    // four.
    EXPECT_EQ(list->Model().columnCount(), 7);
    // The district changed in the event dialog: the columns stay until a forced fill.
    host.doc.county = kCountyVindelo;
    list->Fill(false);
    EXPECT_EQ(list->Model().columnCount(), 7);
    EXPECT_EQ(Cell(0, 4), QString());
    list->Fill(true);
    EXPECT_EQ(list->Model().columnCount(), 4);
}

TEST_F(ViewListTest, ShooterListIsSortedByNameAndHeaderClicksToggle) {
    const int s = AddSektion(host.doc, "S");
    // The eighth field is the licence number (10, 9, 100), which column 0 shows later.
    AddSchuetze(host.doc, {"Meier", "Urs", s, 1, 70, 0, 0, 10});
    AddSchuetze(host.doc, {"Aebi", "Eva", s, 1, 90, 0, 0, 9});
    AddSchuetze(host.doc, {"Zaugg", "Max", s, 1, 80, 0, 0, 100});
    Show(ListMode::Erfassen, 3);
    EXPECT_EQ(list->SortColumn(), 1);
    EXPECT_TRUE(list->SortAscending());
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Aebi Eva"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Zaugg Max"));

    list->SortByColumn(1);  // the same column again: descending
    EXPECT_FALSE(list->SortAscending());
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Zaugg Max"));

    list->SortByColumn(0);  // licence numbers by value
    EXPECT_TRUE(list->SortAscending());
    // Column 0 compares by value, so 9 comes before 100 where a text sort would put 100 before 9.
    EXPECT_EQ(Cell(0, 0), QStringLiteral("9"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("100"));
    // Aebi was added second, so id 2 heads the list with licence 9.
    EXPECT_EQ(list->Model().IdAt(0), 2);

    // The sort state survives other fills; the shooter list sets it to Name again.
    Show(ListMode::Erfassen, 2);
    EXPECT_EQ(list->SortColumn(), 0);
    Show(ListMode::Erfassen, 3);
    // Showing node 3 sets the sort to column 1, Name, each time.
    EXPECT_EQ(list->SortColumn(), 1);
}

TEST_F(ViewListTest, FillKeepsTheCurrentRecordSelected) {
    AddSektion(host.doc, "A");
    const int b = AddSektion(host.doc, "B");
    list->Fill(false);
    // Row 1 is B; after C is added and the list is refilled, B is still the current record and the
    // only one selected.
    SelectRows({1});
    AddSektion(host.doc, "C");
    list->Fill(false);
    EXPECT_EQ(list->Model().rowCount(), 3);
    EXPECT_EQ(list->CurrentId(), b);
    EXPECT_EQ(list->SelectedCount(), 1);
}

TEST_F(ViewListTest, EditRefreshesOnlyThatRowWithoutResorting) {
    const int s = AddSektion(host.doc, "S");
    AddSchuetze(host.doc, {"Aebi", "Eva", s, 1, 90});
    const int meier = AddSchuetze(host.doc, {"Meier", "Urs", s, 1, 70});
    Show(ListMode::Erfassen, 3);
    SelectRows({1});
    // The fake dialog renames the selected shooter to Aaa with 99 points; a sort by name would now
    // put it first, but the edited row must stay at row 1.
    host.dialogs.effect = [](CKVDoc& doc, const char*, int id) {
        doc.FindSchuetze(id)->name = "Aaa";
        doc.FindSchuetze(id)->punkte = 99;
    };
    list->Edit();
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_STREQ(host.dialogs.calls[0].kind, "schuetze");
    EXPECT_EQ(host.dialogs.calls[0].id, meier);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Aaa Urs"));  // still in its place
    EXPECT_EQ(Cell(1, 5), QStringLiteral("99"));
    EXPECT_EQ(host.treeBuilds, 0);  // only section edits rebuild the tree
}

TEST_F(ViewListTest, EditingASectionRebuildsTheTreeAndAVanishedRecordIsLeftAlone) {
    AddSektion(host.doc, "A");
    list->Fill(false);
    SelectRows({0});
    list->Edit();
    // Editing a section makes the host rebuild the tree once.
    EXPECT_EQ(host.treeBuilds, 1);
    host.doc.DeleteSektion(1);
    // Section 1 is gone, so Edit opens no second dialog and the row keeps its old text.
    list->Edit();
    EXPECT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("A"));
}

TEST_F(ViewListTest, DeleteConfirmations) {
    // One delete question per case: the node, the rows selected in it, what vanishes from the
    // document after selecting, and the expected heading and first part of the text.
    struct Case {
        const char* what;
        int node;
        std::vector<int> rows;
        std::function<void(CKVDoc&)> remove;  // records that vanish before the question
        const char* heading;
        const char* text;
    };
    const std::string gruppeFolgen =
        "\r\n\r\nEs werden keine Schützen gelöscht, die entsprechenden Schützen sind "
        "anschliessend keiner Gruppe mehr zugeordnet.";
    const std::string sektionFolgen =
        "\r\n\r\nAlle Gruppen und Schützen dieser Sektion werden ebenfalls gelöscht!";
    const std::vector<Case> cases = {
        {"one section",
         1,
         {0},
         {},
         "Sektion löschen",
         "Sind sie sicher, dass sie die Sektion 'Bären' löschen wollen?"},
        {"one section gone",
         1,
         {0},
         [](CKVDoc& d) { d.DeleteSektion(1); },
         "Sektion löschen",
         "Sind sie sicher, dass sie diese Sektion löschen wollen?"},
        {"two sections",
         1,
         {0, 1},
         {},
         "Sektionen löschen",
         "Sind sie sicher, dass sie alle ausgewählten Sektionen löschen wollen?\r\n\r\nAlle "
         "Gruppen und Schützen dieser Sektionen werden ebenfalls gelöscht!"},
        {"one group",
         2,
         {0},
         {},
         "Gruppe löschen",
         "Sind sie sicher, dass sie die Gruppe 'Adler'\r\nder Sektion 'Bären' löschen wollen?"},
        {"one group without section",
         2,
         {1},
         {},
         "Gruppe löschen",
         "Sind sie sicher, dass sie die Gruppe 'Waise' löschen wollen?"},
        {"one group gone",
         2,
         {0},
         [](CKVDoc& d) { d.DeleteGruppe(1); },
         "Gruppe löschen",
         "Sind sie sicher, dass sie diese Gruppe löschen wollen?"},
        {"two groups",
         2,
         {0, 1},
         {},
         "Gruppen löschen",
         "Sind sie sicher, dass sie alle ausgewählten Gruppen löschen wollen?"},
        {"one shooter",
         3,
         {0},
         {},
         "Schütze löschen",
         "Sind sie sicher, dass sie den Schützen 'Aebi Eva' löschen wollen?"},
        {"one shooter gone",
         3,
         {0},
         [](CKVDoc& d) { d.DeleteSchuetze(1); },
         "Schütze löschen",
         "Sind sie sicher, dass sie diesen Schützen löschen wollen?"},
        {"two shooters",
         3,
         {0, 1},
         {},
         "Schützen löschen",
         "Sind sie sicher, dass sie alle ausgewählten Schützen löschen wollen?"},
    };
    for (const Case& c : cases) {
        test::FakeHost h;
        CViewList view;
        view.SetHost(&h);
        h.list = &view;
        // The remove lambdas rely on the ids counting from 1 here. The group Waise is given
        // section 77, which does not exist, and so gives the case without a section.
        const int s = AddSektion(h.doc, "B\xE4ren");
        AddSektion(h.doc, "Zweite");
        AddGruppe(h.doc, s, "Adler");
        AddGruppe(h.doc, 77, "Waise");
        AddSchuetze(h.doc, {"Aebi", "Eva", s});
        AddSchuetze(h.doc, {"Brand", "Leo", s});
        view.SetModeAndNode(ListMode::Erfassen, c.node);
        view.Fill(false);
        for (int r : c.rows)
            view.selectionModel()->select(view.Model().index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Removing after the selection stands for a record that disappears while it is selected;
        // the question then says "this" instead of a name.
        if (c.remove) c.remove(h.doc);
        // The answer No must leave the document as it was, checked through the shooter count.
        h.prompt.Answer(PromptAnswer::No);
        const size_t shooters = h.doc.SchuetzeCount();
        view.Delete();
        ASSERT_EQ(h.prompt.messages.size(), 1u) << c.what;
        const PromptMessage& m = h.prompt.Last();
        EXPECT_EQ(m.heading, c.heading) << c.what;
        std::string text = c.text;
        // Group deletions always get the note that the shooters are kept. The section note is
        // added only for a single section, because the two-section text carries its own plural
        // form.
        if (c.node == 2) text += gruppeFolgen;
        if (c.node == 1 && c.rows.size() == 1) text += sektionFolgen;
        EXPECT_EQ(m.text, text) << c.what;
        EXPECT_EQ(m.icon, PromptIcon::Exclamation);
        EXPECT_EQ(m.buttons, PromptButtons::YesNo);
        EXPECT_EQ(m.defaultAnswer, PromptAnswer::No);
        EXPECT_EQ(h.doc.SchuetzeCount(), shooters) << c.what << ": No deletes nothing";
    }
}

TEST_F(ViewListTest, DeletingTwoSectionsTakesTheirGroupsAndShootersAndRebuildsTheTree) {
    const int a = AddSektion(host.doc, "A");
    const int b = AddSektion(host.doc, "B");
    const int c = AddSektion(host.doc, "C");
    AddGruppe(host.doc, a, "GA");
    const int gc = AddGruppe(host.doc, c, "GC");
    AddSchuetze(host.doc, {"X", "x", a});
    AddSchuetze(host.doc, {"Y", "y", b});
    AddSchuetze(host.doc, {"Z", "z", c, 1, 0, 0, gc});
    list->Fill(false);
    SelectRows({0, 1});
    // Reset, so the check below shows that Delete itself marks the document modified.
    host.doc.SetModified(false);
    host.prompt.Answer(PromptAnswer::Yes);
    list->Delete();
    // Yes removes A and B together with A's group and the shooters of A and B; C, its group and
    // its shooter remain, and the list shows only C.
    EXPECT_EQ(host.doc.SektionCount(), 1u);
    EXPECT_EQ(host.doc.GruppeCount(), 1u);
    EXPECT_EQ(host.doc.SchuetzeCount(), 1u);
    EXPECT_TRUE(host.doc.IsModified());
    EXPECT_EQ(host.treeBuilds, 1);
    EXPECT_EQ(list->Model().rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("C"));
}

TEST_F(ViewListTest, DeletingAGroupKeepsItsShooters) {
    const int s = AddSektion(host.doc, "S");
    const int g = AddGruppe(host.doc, s, "G");
    AddSchuetze(host.doc, {"X", "x", s, 1, 0, 0, g});
    Show(ListMode::Erfassen, 2);
    SelectRows({0});
    host.prompt.Answer(PromptAnswer::Yes);
    list->Delete();
    EXPECT_EQ(host.doc.GruppeCount(), 0u);
    ASSERT_EQ(host.doc.SchuetzeCount(), 1u);
    // The shooter stays, but its group is reset to 0.
    EXPECT_EQ(host.doc.SchuetzeAt(0).gruppe, 0);
    // Deleting a group does not rebuild the tree, unlike deleting a section.
    EXPECT_EQ(host.treeBuilds, 0);
    EXPECT_EQ(list->Model().rowCount(), 0);
}

TEST_F(ViewListTest, ContextMenuAdaptsToModeNodeAndSelection) {
    const int s = AddSektion(host.doc, "S");
    AddSektion(host.doc, "T");
    AddGruppe(host.doc, s, "G");
    AddSchuetze(host.doc, {"X", "x", s});
    using V = std::vector<std::string>;

    list->Fill(false);
    // In the section list, new record is always offered; edit appears only for a single selected
    // row and is the default; delete appears for one or more rows; printing comes last.
    EXPECT_EQ(MenuTexts(), (V{"Neue Sektionen erfassen...", "-", "Drucken..."}));
    SelectRows({0});
    EXPECT_EQ(MenuTexts(), (V{"Neue Sektionen erfassen...", "-", "Sektion editieren...*",
                              "Sektion löschen...", "-", "Drucken..."}));
    SelectRows({0, 1});
    EXPECT_EQ(MenuTexts(),
              (V{"Neue Sektionen erfassen...", "-", "Sektionen löschen...", "-", "Drucken..."}));

    // The group and shooter lists offer no printing, and the evaluation list offers only printing.
    Show(ListMode::Erfassen, 2);
    SelectRows({0});
    EXPECT_EQ(MenuTexts(),
              (V{"Neue Gruppen erfassen...", "-", "Gruppe editieren...*", "Gruppe löschen..."}));
    Show(ListMode::Erfassen, 3);
    EXPECT_EQ(MenuTexts(), (V{"Neue Schützen erfassen..."}));
    SelectRows({0});
    EXPECT_EQ(MenuTexts(),
              (V{"Neue Schützen erfassen...", "-", "Schütze editieren...*", "Schütze löschen..."}));

    Show(ListMode::Auswertung, 6);
    SelectRows({0});
    EXPECT_EQ(MenuTexts(), (V{"Drucken..."}));

    // The items follow the normal enabling: without the dialogs only deleting works.
    host.withDialogs = false;
    Show(ListMode::Erfassen, 1);
    SelectRows({0});
    std::unique_ptr<QMenu> menu(list->BuildContextMenu());
    std::vector<bool> enabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) enabled.push_back(a->isEnabled());
    // The four items are new, edit, delete and print; print stays enabled as well.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
}

TEST_F(ViewListTest, DoubleClickEditsInEntryModeOnly) {
    const int s = AddSektion(host.doc, "S");
    AddSchuetze(host.doc, {"X", "x", s, 1, 50});
    // The list must be visible for the mouse events to reach its viewport; the click selects the
    // row, then the double-click asks for an edit.
    list->show();
    Show(ListMode::Auswertung, 6);
    const QPoint row0 = list->visualRect(list->Model().index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row0);
    // In evaluation mode a double-click opens no dialog.
    EXPECT_TRUE(host.dialogs.calls.empty());

    // The same point is reused in the shooter list, where row 0 is the one shooter.
    Show(ListMode::Erfassen, 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row0);
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_STREQ(host.dialogs.calls[0].kind, "schuetze");
}

TEST_F(ViewListTest, NewRecordRefillsAndRebuildsTheTree) {
    // The group list starts empty; the dialog's effect adds one group to section 1, and the dialog
    // is called with id 0.
    Show(ListMode::Erfassen, 2);
    host.dialogs.effect = [](CKVDoc& doc, const char*, int) { AddGruppe(doc, 1, "Neu"); };
    list->NewRecord();
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_STREQ(host.dialogs.calls[0].kind, "gruppe");
    EXPECT_EQ(host.dialogs.calls[0].id, 0);
    // NewRecord refills the list, so the new group shows, and rebuilds the tree once.
    EXPECT_EQ(list->Model().rowCount(), 1);
    EXPECT_EQ(host.treeBuilds, 1);
}

}  // namespace
}  // namespace korvane
