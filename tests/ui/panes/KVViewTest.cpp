/*
 * Tests the navigation tree CKVView together with the list pane CViewList and a FakeHost. SetUp
 * links the tree, the list and the host before any Build. Outline flattens the tree depth first
 * into "text:code" lines, indented two spaces per level, so one vector comparison checks the whole
 * structure. The tests cover the fixed outline and the sorting of section children, how a
 * selection sets the list's mode and node, labels that cannot be edited, and the drawn branch
 * lines.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ui/FakeHost.h"
#include "ui/UiTestSupport.h"
#include "ui/panes/KVView.h"
#include "ui/panes/ViewList.h"

namespace korvane {
namespace {

using test::AddSektion;

class KVViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.SetHost(&host);
        tree.SetListPane(&list);
        list.SetHost(&host);
        host.list = &list;
    }

    // "text:code" of every node, depth first, indented by level.
    std::vector<std::string> Outline() {
        std::vector<std::string> out;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
            out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') +
                          (*it)->text(0).toStdString() + ":" +
                          std::to_string(CKVView::NodeCode(*it)));
        }
        return out;
    }

    void Select(NodeCode nodeCode) { tree.setCurrentItem(tree.FindNode(nodeCode)); }

    test::FakeHost host;
    CKVView tree;
    CViewList list;
};

TEST_F(KVViewTest, FixedOutlineWithSectionsSortedAndAlleSektionenLast) {
    AddSektion(host.doc, "Gamma");
    AddSektion(host.doc, "Alpha");
    AddSektion(host.doc, "beta");
    // The child codes are 100 plus the section id in insertion order, so Gamma gets 101. The names
    // sort without regard to case, with the single-byte Ä among the A's: Alpha, Änikon, beta,
    // Gamma, then "Alle Sektionen" at code 1000.
    AddSektion(host.doc, "\xC4nikon");  // "Änikon" sorts with the A's
    tree.Build();
    EXPECT_EQ(Outline(), (std::vector<std::string>{
                             "Wettschiessen:-1",
                             "  Erfassen:-2",
                             "    Sektionen:1",
                             "    Gruppen:2",
                             "    Schützen:3",
                             "  Auswertung:-3",
                             "    Sektionsrangliste:4",
                             "    Gruppenrangliste:5",
                             "    Einzelrangliste:6",
                             "      Alpha:102",
                             "      Änikon:104",
                             "      beta:103",
                             "      Gamma:101",
                             "      Alle Sektionen:1000",
                             "    Leiterrangliste:7",
                             "    Gruppenrangliste Jugendliche:8",
                             "    Einzelrangliste Jugendliche:9",
                         }));
    // After Build, Einzelrangliste (node 6) is expanded and nothing is selected.
    EXPECT_TRUE(tree.FindNode(6)->isExpanded());
    EXPECT_TRUE(tree.selectedItems().isEmpty());
}

TEST_F(KVViewTest, DocumentWithoutSectionsHasOnlyAlleSektionen) {
    tree.Build();
    QTreeWidgetItem* einzel = tree.FindNode(6);
    ASSERT_EQ(einzel->childCount(), 1);
    EXPECT_EQ(einzel->child(0)->text(0), QStringLiteral("Alle Sektionen"));
}

TEST_F(KVViewTest, SelectionSetsTheListModeAndNode) {
    const int s = AddSektion(host.doc, "S");
    tree.Build();
    list.Fill(false);

    // The headings -1, -2 and -3 all show the Erfassen list with node 1, Sektionen.
    for (int heading : {-1, -2, -3}) {
        Select(heading);
        EXPECT_EQ(list.Mode(), ListMode::Erfassen) << heading;
        EXPECT_EQ(list.ShownNodeCode(), 1) << heading;
    }
    Select(3);
    EXPECT_EQ(list.Mode(), ListMode::Erfassen);
    EXPECT_EQ(list.ShownNodeCode(), 3);
    Select(100 + s);
    EXPECT_EQ(list.Mode(), ListMode::Auswertung);
    EXPECT_EQ(list.ShownNodeCode(), 100 + s);
    Select(9);
    EXPECT_EQ(list.Mode(), ListMode::Auswertung);
    EXPECT_EQ(list.ShownNodeCode(), 9);

    // A rebuild selects nothing and leaves the list as it was.
    tree.Build();
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    EXPECT_EQ(list.ShownNodeCode(), 9);
}

TEST_F(KVViewTest, LabelsCannotBeEdited) {
    tree.Build();
    tree.show();
    QTreeWidgetItem* item = tree.FindNode(1);
    tree.setCurrentItem(item);
    // F2 would open an editor on an editable item; here no editor widget appears.
    QTest::keyClick(&tree, Qt::Key_F2);
    EXPECT_EQ(tree.indexWidget(tree.currentIndex()), nullptr);
    EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
}

TEST_F(KVViewTest, DrawsConnectingLinesAndButtons) {
    AddSektion(host.doc, "A");
    tree.Build();
    tree.resize(300, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QImage image = tree.viewport()->grab().toImage();
    const QColor base = tree.palette().color(QPalette::Base);
    const int indent = tree.indentation();
    // Drawn pixels in the middle of a level's column over a node's row.
    auto inked = [&](NodeCode nodeCode, int level) {
        const QRect row = tree.visualItemRect(tree.FindNode(nodeCode));
        // x is the middle of a level's indentation column. With an indent of 20, level 2 gives x =
        // 2 * 20 + 10 = 50.
        const int x = level * indent + indent / 2;
        int n = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (image.pixelColor(x, y) != base) ++n;
        return n;
    };
    // "Gruppen" (level 2) has a later sibling, and so has its parent "Erfassen" (level 1);
    // the top node has none, so its column stays empty there.
    EXPECT_GT(inked(node::kGruppen, 2), 0);
    EXPECT_GT(inked(node::kGruppen, 1), 0);
    EXPECT_EQ(inked(node::kGruppen, 0), 0);
    // The button of an expanded node: a box with a minus.
    EXPECT_GT(inked(node::kErfassen, 1), 0);
}

}  // namespace
}  // namespace korvane
