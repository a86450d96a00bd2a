/*
 * Drives CViewList, the list pane, through a FakeHost that holds the document, records dialog
 * calls and tree rebuilds, and answers prompts. Each test fills the list for a mode and node, then
 * checks columns, sorting, selection, editing, deleting, context menus, painting and the keyboard.
 * A second fixture adds four shooters and checks how the search filter interacts with selection,
 * commands and refills. Selection is set through the selection model, so the last row passed to
 * SelectRows becomes current.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/District.h"
#include "forms/Commands.h"
#include "ui/FakeHost.h"
#include "ui/UiTestSupport.h"
#include "ui/WhenShown.h"
#include "ui/panes/ViewList.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

class ViewListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host gets its list pointer before SetHost, so the list can reach the host and the
        // host the list from the start.
        list = std::make_unique<CViewList>();
        host.list = list.get();
        list->SetHost(&host);
        // A fixed size gives the geometry checks below rows and columns that fit on screen.
        list->resize(800, 400);
    }

    void Show(ListMode mode, NodeCode node) {
        list->SetModeAndNode(mode, node);
        // An unforced fill, so the columns follow the node rather than being rebuilt on every
        // call.
        list->Fill(false);
    }

    // Each row is selected by setCurrentIndex, which leaves the last listed row as the current
    // one.
    void SelectRows(std::initializer_list<int> rows) {
        list->selectionModel()->clearSelection();
        for (int r : rows)
            list->selectionModel()->setCurrentIndex(
                list->Model().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString Cell(int row, int col) { return list->Model().CellText(row, col); }

    // Texts of the context menu's items, "-" for separators, "*" marking the default.
    std::vector<std::string> MenuTexts() {
        std::unique_ptr<QMenu> menu = list->BuildContextMenu();
        std::vector<std::string> t;
        // An empty vector stands for a list that builds no menu at all.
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
    // With no mode or node chosen, the first fill falls back to the entry list of node 1 with four
    // columns, the first 250 pixels wide.
    list->Fill(false);
    EXPECT_EQ(list->Mode(), ListMode::Erfassen);
    EXPECT_EQ(list->ShownNodeCode(), 1);
    EXPECT_EQ(list->Model().columnCount(), 4);
    EXPECT_EQ(list->header()->sectionSize(0), 250);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Alpha"));
}

TEST_F(ViewListTest, ColumnsChangeOnlyWithNodeOrForce) {
    AddSektion(host.doc, "A");
    host.doc.county = kCountyQuarnholt;
    list->Fill(false);
    // Under this county the entry list has seven columns.
    EXPECT_EQ(list->Model().columnCount(), 7);
    // The district changed in the event dialog: the columns stay until a forced fill.
    host.doc.county = kCountyVindelo;
    list->Fill(false);
    EXPECT_EQ(list->Model().columnCount(), 7);
    // The stale seventh-column layout remains, but column 4 now shows empty text until the forced
    // fill rebuilds the columns.
    EXPECT_EQ(Cell(0, 4), QString());
    list->Fill(true);
    EXPECT_EQ(list->Model().columnCount(), 4);
}

TEST_F(ViewListTest, ShooterListIsSortedByNameAndHeaderClicksToggle) {
    const int s = AddSektion(host.doc, "S");
    AddSchuetze(host.doc, {"Meier", "Urs", s, 1, 70, 0, 0, 10});
    AddSchuetze(host.doc, {"Aebi", "Eva", s, 1, 90, 0, 0, 9});
    AddSchuetze(host.doc, {"Zaugg", "Max", s, 1, 80, 0, 0, 100});
    // The three licence numbers 10, 9 and 100 are added in name order Meier, Aebi, Zaugg.
    Show(ListMode::Erfassen, 3);
    EXPECT_EQ(list->SortColumn(), 1);
    EXPECT_TRUE(list->SortAscending());
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Aebi Eva"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Zaugg Max"));

    // Clicking the current sort column again flips the direction.
    list->SortByColumn(1);  // the same column again: descending
    EXPECT_FALSE(list->SortAscending());
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Zaugg Max"));

    // A new column starts ascending and compares by value: 9, 10, 100 rather than the text order
    // 10, 100, 9. The shooter with licence 9, Aebi, was added second and so has id 2.
    list->SortByColumn(0);  // licence numbers by value
    EXPECT_TRUE(list->SortAscending());
    EXPECT_EQ(Cell(0, 0), QStringLiteral("9"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("100"));
    EXPECT_EQ(list->Model().IdAt(0), 2);

    // The sort state survives other fills; the shooter list sets it to Name again.
    Show(ListMode::Erfassen, 2);
    // Node 2 keeps the sort state left over from the shooter list.
    EXPECT_EQ(list->SortColumn(), 0);
    Show(ListMode::Erfassen, 3);
    EXPECT_EQ(list->SortColumn(), 1);
}

TEST_F(ViewListTest, FillKeepsTheCurrentRecordSelected) {
    AddSektion(host.doc, "A");
    const int b = AddSektion(host.doc, "B");
    // Selection is remembered by record id, so after a refill that adds C the selection is still
    // on B.
    list->Fill(false);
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
    // The fake dialog changes the record just as the real one would while it is open.
    host.dialogs.effect = [](CKVDoc& doc, const char*, int id) {
        doc.FindSchuetze(id)->name = "Aaa";
        doc.FindSchuetze(id)->punkte = 99;
    };
    list->Edit();
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_STREQ(host.dialogs.calls[0].kind, "schuetze");
    EXPECT_EQ(host.dialogs.calls[0].id, meier);
    // The new name "Aaa" would sort first, but the row is refreshed in place without re-sorting.
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Aaa Urs"));  // still in its place
    EXPECT_EQ(Cell(1, 5), QStringLiteral("99"));
    EXPECT_EQ(host.treeBuilds, 0);  // only section edits rebuild the tree
}

TEST_F(ViewListTest, EditingASectionRebuildsTheTreeAndAVanishedRecordIsLeftAlone) {
    AddSektion(host.doc, "A");
    list->Fill(false);
    SelectRows({0});
    list->Edit();
    EXPECT_EQ(host.treeBuilds, 1);
    // Removes the record behind the selected row, so the next Edit finds nothing, opens no dialog
    // and leaves the row's old text.
    host.doc.DeleteSektion(1);
    list->Edit();
    EXPECT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("A"));
}

TEST_F(ViewListTest, DeletingTwoSectionsTakesTheirGroupsAndShootersAndRebuildsTheTree) {
    const int a = AddSektion(host.doc, "A");
    const int b = AddSektion(host.doc, "B");
    const int c = AddSektion(host.doc, "C");
    AddGruppe(host.doc, a, "GA");
    const int gc = AddGruppe(host.doc, c, "GC");
    AddSchuetze(host.doc, {"X", "x", a});
    AddSchuetze(host.doc, {"Y", "y", b});
    // Z sits in group GC of section C, which survives along with both.
    AddSchuetze(host.doc, {"Z", "z", c, 1, 0, 0, gc});
    list->Fill(false);
    SelectRows({0, 1});
    // Cleared first, so IsModified below shows that the delete itself marked the document.
    host.doc.SetModified(false);
    // The prompt answer is queued before Delete asks its question.
    host.prompt.Answer(PromptAnswer::Yes);
    list->Delete();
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
    // The shooter stays but its group reference is reset to 0.
    EXPECT_EQ(host.doc.SchuetzeAt(0).gruppe, 0);
    EXPECT_EQ(host.treeBuilds, 0);
    // The group list is shown again, and with its only group gone it is empty.
    EXPECT_EQ(list->Model().rowCount(), 0);
}

TEST_F(ViewListTest, ContextMenuFollowsTheSelectionAndTheEnabling) {
    const int s = AddSektion(host.doc, "S");
    AddSektion(host.doc, "T");
    AddSchuetze(host.doc, {"X", "x", s});
    using V = std::vector<std::string>;

    list->Fill(false);
    // With nothing selected, only New and Print are offered, split by a separator.
    EXPECT_EQ(MenuTexts(), (V{"Neue Sektionen erfassen...", "-", "Drucken..."}));
    SelectRows({0});
    // A selection adds Edit, marked as the default action, and Delete.
    EXPECT_EQ(MenuTexts(), (V{"Neue Sektionen erfassen...", "-", "Sektion editieren...*",
                              "Sektion löschen...", "-", "Drucken..."}));
    Show(ListMode::Auswertung, 6);
    SelectRows({0});
    // A ranking list offers only printing.
    EXPECT_EQ(MenuTexts(), (V{"Drucken..."}));

    // The items follow the normal enabling: without the dialogs only deleting works.
    host.withDialogs = false;
    Show(ListMode::Erfassen, 1);
    SelectRows({0});
    std::unique_ptr<QMenu> menu = list->BuildContextMenu();
    std::vector<bool> enabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) enabled.push_back(a->isEnabled());
    // The four items are New, Edit, Delete and Print: without dialogs, New and Edit are disabled.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
}

// Opens the context menu as the user does, notes where the menu appeared and closes it.
QPoint OpenContextMenu(const std::function<void()>& open) {
    QPoint shownAt(-1, -1);
    {
        // The watcher records the menu's position and closes it, so the blocking open call
        // returns. It lives only for the scope of that call.
        test::WhenPopup<QMenu> whenShown([&shownAt](QMenu* menu) {
            shownAt = menu->pos();
            menu->close();
        });
        open();
    }
    return shownAt;
}

TEST_F(ViewListTest, ContextMenuActsOnTheRowUnderThePointerOrTheCurrentRow) {
    for (const char* name : {"S0", "S1", "S2", "S3", "S4"}) AddSektion(host.doc, name);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    list->Fill(false);
    const int last = list->Model().rowCount() - 1;
    auto selectedRows = [this] {
        std::vector<int> rows;
        for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // Every combination of first, second and last row, already selected or not, and keyboard or
    // mouse.
    for (int row : {0, 1, last}) {
        for (bool selected : {false, true}) {
            for (bool keyboard : {false, true}) {
                const std::string what = "row " + std::to_string(row) +
                                         (selected ? " selected" : " unselected") +
                                         (keyboard ? ", keyboard" : ", mouse");
                // Rows 2 and 3 are selected as well; the mouse starts from row 2 as current.
                SelectRows({2, 3});
                if (selected)
                    list->selectionModel()->select(
                        list->Model().index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
                // The keyboard menu opens at the current row, so that row is made current; for the
                // mouse, row 2 stays current and the pointer picks the row.
                list->selectionModel()->setCurrentIndex(list->Model().index(keyboard ? row : 2, 0),
                                                        QItemSelectionModel::NoUpdate);
                const QRect rect = list->visualRect(list->Model().index(row, 0));
                const QPoint shownAt = OpenContextMenu([&] {
                    if (keyboard) {
                        QTest::keyClick(list.get(), Qt::Key_F10, Qt::ShiftModifier);
                    } else {
                        QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(),
                                                list->viewport()->mapToGlobal(rect.center()));
                        QApplication::sendEvent(list->viewport(), &event);
                    }
                });
                // On an unselected row, the click makes that row the whole selection; on a
                // selected row, rows 2 and 3 stay selected with it.
                std::vector<int> expected{row};
                if (selected) {
                    expected.insert(expected.end(), {2, 3});
                    std::sort(expected.begin(), expected.end());
                }
                EXPECT_EQ(selectedRows(), expected) << what;
                EXPECT_EQ(list->currentIndex().row(), row) << what;
                const QPoint rowTop = list->viewport()->mapToGlobal(rect.topLeft());
                // The keyboard menu appears somewhere within the current row's height; the mouse
                // menu appears exactly at the pointer.
                if (keyboard) {
                    EXPECT_GE(shownAt.y(), rowTop.y()) << what;
                    EXPECT_LE(shownAt.y(), rowTop.y() + rect.height()) << what;
                } else {
                    EXPECT_EQ(shownAt, list->viewport()->mapToGlobal(rect.center())) << what;
                }
                if (!selected) {
                    // The question names the record the user picked.
                    host.prompt.Answer(PromptAnswer::No);
                    // Answering No keeps the record, so the loop can go on with the same five
                    // sections.
                    list->Delete();
                    EXPECT_NE(host.prompt.Last().text.find("'S" + std::to_string(row) + "'"),
                              std::string::npos)
                        << what;
                }
            }
        }
    }

    // Below the last row nothing stays selected.
    SelectRows({1});
    // Twenty pixels below the bottom of the last row lies empty viewport, where a right-click
    // clears the selection.
    const QPoint below(5, list->visualRect(list->Model().index(last, 0)).bottom() + 20);
    OpenContextMenu([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, below,
                                list->viewport()->mapToGlobal(below));
        QApplication::sendEvent(list->viewport(), &event);
    });
    EXPECT_TRUE(selectedRows().empty());
}

TEST_F(ViewListTest, SelectionWithoutTheFocusIsDrawnInTheButtonFace) {
    AddSektion(host.doc, "A");
    AddSektion(host.doc, "B");
    list->Fill(false);
    SelectRows({0});
    const QRect cell = list->visualRect(list->Model().index(0, 0));
    // A point of the selected row right of the short name.
    const QPoint p(cell.right() - 4, cell.center().y());
    auto colourAt = [&] { return list->viewport()->grab().toImage().pixelColor(p); };

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(list->hasFocus());
    // Without focus, the selected row is painted in the palette's Button colour.
    EXPECT_EQ(colourAt(), list->palette().color(QPalette::Button));

    list->show();
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    // The style shades the highlight a little.
    const QColor focused = colourAt();
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    // The summed red, green and blue differences from the active Highlight colour may be at most
    // 12.
    EXPECT_LE(std::abs(focused.red() - highlight.red()) +
                  std::abs(focused.green() - highlight.green()) +
                  std::abs(focused.blue() - highlight.blue()),
              12)
        << focused.name().toStdString() << " " << highlight.name().toStdString();
}

TEST_F(ViewListTest, DoubleClickEditsInEntryModeOnly) {
    const int s = AddSektion(host.doc, "S");
    AddSchuetze(host.doc, {"X", "x", s, 1, 50});
    list->show();
    Show(ListMode::Auswertung, 6);
    const QPoint row0 = list->visualRect(list->Model().index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row0);
    // In ranking mode, a double-click opens no dialog.
    EXPECT_TRUE(host.dialogs.calls.empty());

    Show(ListMode::Erfassen, 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row0);
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_STREQ(host.dialogs.calls[0].kind, "schuetze");
}

// The secretary's keys in a fresh list: the first arrow key selects the first row (not
// the second, which Del would then offer to delete), Return edits like a double-click, and
// after a delete the row that follows is selected.
TEST_F(ViewListTest, KeyboardReachesTheFirstRowEditsWithReturnAndGoesOnAfterADelete) {
    const int s = AddSektion(host.doc, "S");
    for (const char* name : {"Aebi", "Berger", "Christen", "Dubach"})
        AddSchuetze(host.doc, {name, "x", s});
    list->show();
    list->setFocus();
    Show(ListMode::Erfassen, 3);
    ASSERT_EQ(list->SelectedCount(), 0);

    // The first Down selects row 0 rather than moving past it to row 1.
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(list->SelectedIds(), std::vector<int>{host.doc.SchuetzeAt(0).id});
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(list->SelectedIds(), std::vector<int>{host.doc.SchuetzeAt(1).id});

    // Return opens the same dialog a double-click would, for the current shooter, Berger.
    QTest::keyClick(list.get(), Qt::Key_Return);
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_STREQ(host.dialogs.calls[0].kind, "schuetze");
    EXPECT_EQ(host.dialogs.calls[0].id, host.doc.SchuetzeAt(1).id);

    host.prompt.Answer(PromptAnswer::Yes);
    list->Delete();  // Del, through the main window's command
    ASSERT_EQ(host.doc.SchuetzeCount(), 3u);
    // After Berger is deleted, the row that followed him, Christen, becomes current and the only
    // selection.
    EXPECT_EQ(Cell(list->currentIndex().row(), 1), QStringLiteral("Christen x"));
    EXPECT_EQ(list->SelectedCount(), 1);
    // The last row deleted: the row before it is selected.
    SelectRows({2});
    host.prompt.Answer(PromptAnswer::Yes);
    list->Delete();
    EXPECT_EQ(list->CurrentId(), list->Model().IdAt(1));

    // In a ranking, Return opens nothing.
    Show(ListMode::Auswertung, 6);
    QTest::keyClick(list.get(), Qt::Key_Down);
    QTest::keyClick(list.get(), Qt::Key_Return);
    // The count is still the single call from before, so Return in a ranking opened nothing.
    EXPECT_EQ(host.dialogs.calls.size(), 1u);
}

// A section with competitors but no course strength is marked where the user looks.
TEST_F(ViewListTest, SectionsWithoutCourseStrengthAreMarkedInTheSectionLists) {
    const int a = AddSektion(host.doc, "A");
    const int b = AddSektion(host.doc, "B");
    host.doc.FindSektion(b)->kursbestand = 4;
    AddSchuetze(host.doc, {"X", "x", a, 1, 80});
    AddSchuetze(host.doc, {"Y", "y", b, 1, 80});
    Show(ListMode::Erfassen, node::kSektionen);
    const ListModel& m = list->Model();
    // Section A has a shooter but a course strength of 0, so its row is red and its tooltip starts
    // with "Kursbestand 0".
    EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(m.data(m.index(0, 1), Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Kursbestand 0")));
    EXPECT_FALSE(m.data(m.index(1, 0), Qt::ForegroundRole).isValid());
    // B has strength 4, so it gets no colour and its tooltip is just its name.
    EXPECT_EQ(m.data(m.index(1, 0), Qt::ToolTipRole).toString(), QStringLiteral("B"));

    host.doc.FindSektion(a)->kursbestand = 3;  // entered in the section dialog
    // Refreshing only A's row is enough to remove the mark once its strength is set.
    list->RefreshAfterEdit(a);
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::ForegroundRole).isValid());

    host.doc.FindSektion(a)->kursbestand = 0;
    Show(ListMode::Erfassen, node::kSchuetzen);  // not a section list: nothing marked
    // Strength is 0 again, but the shooter list marks nothing.
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::ForegroundRole).isValid());
}

TEST_F(ViewListTest, NewRecordRefillsAndRebuildsTheTree) {
    Show(ListMode::Erfassen, 2);
    // The fake dialog adds a group to section 1, as saving a new group would.
    host.dialogs.effect = [](CKVDoc& doc, const char*, int) { AddGruppe(doc, 1, "Neu"); };
    list->NewRecord();
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_STREQ(host.dialogs.calls[0].kind, "gruppe");
    // A new record is asked for with id 0, since no record exists yet.
    EXPECT_EQ(host.dialogs.calls[0].id, 0);
    EXPECT_EQ(list->Model().rowCount(), 1);
    EXPECT_EQ(host.treeBuilds, 1);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Builds the four-shooter list that the search tests share and keeps the shooters' ids.
class ViewListSearchTest : public ViewListTest {
protected:
    void SetUp() override {
        ViewListTest::SetUp();
        const int s = AddSektion(host.doc, "S");
        aebi = AddSchuetze(host.doc, {"Aebi", "Eva", s, 1, 90});
        meier = AddSchuetze(host.doc, {"Meier", "Urs", s, 1, 70});
        meierhans = AddSchuetze(host.doc, {"Meierhans", "Jonas", s, 1, 60});
        zaugg = AddSchuetze(host.doc, {"Zaugg", "Max", s, 1, 80});
        Show(ListMode::Erfassen, 3);  // sorted by name: Aebi, Meier, Meierhans, Zaugg
    }
    int aebi = 0, meier = 0, meierhans = 0, zaugg = 0;
};

TEST_F(ViewListSearchTest, DeleteTakesOnlyTheShownSelectedRecordsAndTheRefillKeepsTheSearch) {
    // The search below drops Aebi and Zaugg from the selection, leaving only the two shown Meier
    // rows.
    list->selectAll();
    list->SetSearchText(QStringLiteral("MEIER"));
    EXPECT_EQ(list->Model().rowCount(), 2);
    EXPECT_EQ(list->SelectedIds(), (std::vector<int>{meier, meierhans}));
    host.prompt.Answer(PromptAnswer::Yes);
    // Runs the delete through the host's command path, which acts only on the shown, selected
    // records.
    host.RunCommand(cmd::kLoeschen);
    ASSERT_EQ(host.doc.SchuetzeCount(), 2u);
    EXPECT_NE(host.doc.FindSchuetze(aebi), nullptr);
    EXPECT_NE(host.doc.FindSchuetze(zaugg), nullptr);
    EXPECT_TRUE(list->Searching());
    // The refill keeps the search: nothing matches any more, though two shooters remain.
    EXPECT_EQ(list->Model().rowCount(), 0);
    EXPECT_EQ(list->Model().AllRowCount(), 2);
}

TEST_F(ViewListSearchTest, DoubleClickAndTheKeyboardContextMenuActOnTheShownRow) {
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    // A lower-case search still finds "Zaugg".
    list->SetSearchText(QStringLiteral("zaugg"));
    ASSERT_EQ(list->Model().rowCount(), 1);
    host.dialogs.effect = [](CKVDoc& doc, const char*, int id) {
        doc.FindSchuetze(id)->name = "Zbinden";
    };
    const QPoint row0 = list->visualRect(list->Model().index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row0);
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_EQ(host.dialogs.calls[0].id, zaugg);
    // The edited row stays in its place until the list is filled again.
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Zbinden Max"));
    // The refill applies the search again, and "Zbinden" no longer matches "zaugg".
    list->Fill(false);
    EXPECT_EQ(list->Model().rowCount(), 0);

    list->SetSearchText(QStringLiteral("meier"));
    // Sorted by name, the "meier" results are Meier and Meierhans, so row 1 is Meierhans.
    list->selectionModel()->setCurrentIndex(
        list->Model().index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    OpenContextMenu([&] { QTest::keyClick(list.get(), Qt::Key_F10, Qt::ShiftModifier); });
    // The keyboard menu keeps the shown current row as the selection.
    EXPECT_EQ(list->SelectedIds(), std::vector<int>{meierhans});
    host.prompt.Answer(PromptAnswer::No);
    list->Delete();
    EXPECT_NE(host.prompt.Last().text.find("Meierhans"), std::string::npos)
        << host.prompt.Last().text;
}

TEST_F(ViewListSearchTest, WhenTheCurrentRowIsHiddenASelectedShownRowBecomesCurrent) {
    SelectRows({1, 3});  // Meier and Zaugg, Zaugg current
    // Both words must match: Meierhans Jonas has no "urs", so only Meier is shown.
    list->SetSearchText(QStringLiteral("meier urs"));
    EXPECT_EQ(list->SelectedCount(), 1);
    // Zaugg was current but is hidden, so the selected row still shown, Meier, becomes current.
    EXPECT_EQ(list->CurrentId(), meier);
    list->Edit();
    ASSERT_EQ(host.dialogs.calls.size(), 1u);
    EXPECT_EQ(host.dialogs.calls[0].id, meier);
}

TEST_F(ViewListSearchTest, EndingTheSearchKeepsTheFoundSelectionOrBringsBackTheOneBefore) {
    SelectRows({0});  // Aebi
    // The selection at this point is what EndSearch restores if the search leaves nothing
    // selected.
    list->BeginSearch();
    list->SetSearchText(QStringLiteral("zaugg"));
    // Zaugg is shown but was never selected, and hidden Aebi's selection is not shown.
    EXPECT_EQ(list->SelectedCount(), 0);
    list->EndSearch();
    EXPECT_FALSE(list->Searching());
    EXPECT_EQ(list->Model().rowCount(), 4);
    EXPECT_EQ(list->SelectedIds(), std::vector<int>{aebi});
    EXPECT_EQ(list->CurrentId(), aebi);

    SelectRows({0, 2, 3});  // two runs of rows
    list->BeginSearch();
    list->SetSearchText(QStringLiteral("nobody"));
    list->EndSearch();
    // Both runs, row 0 and rows 2 to 3, come back, and the last one selected, Zaugg, is current
    // again.
    EXPECT_EQ(list->SelectedIds(), (std::vector<int>{aebi, meierhans, zaugg}));
    EXPECT_EQ(list->CurrentId(), zaugg);

    list->BeginSearch();
    list->SetSearchText(QStringLiteral("meier"));
    // A selection made during the search is kept when the search ends, instead of the one from
    // before.
    SelectRows({0, 1});
    list->EndSearch();
    EXPECT_EQ(list->SelectedIds(), (std::vector<int>{meier, meierhans}));
    EXPECT_EQ(list->CurrentId(), meierhans);
}

TEST_F(ViewListSearchTest, ChoosingAnotherListDropsTheSearch) {
    int dropped = 0;
    QObject::connect(list.get(), &CViewList::SearchDropped, [&dropped] { ++dropped; });
    list->SetSearchText(QStringLiteral("meier"));
    // Showing the same list again keeps the search and emits no SearchDropped.
    Show(ListMode::Erfassen, 3);  // the same list again
    EXPECT_TRUE(list->Searching());
    EXPECT_EQ(dropped, 0);
    Show(ListMode::Auswertung, 6);
    EXPECT_FALSE(list->Searching());
    EXPECT_EQ(dropped, 1);
    // Switching to another list drops the search once, and the ranking shows all four shooters.
    EXPECT_EQ(list->Model().rowCount(), 4);
}

}  // namespace
}  // namespace korvane
