#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Commands.h"
#include "forms/RecordCommands.h"
#include "support/FakeDialogs.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

class RecordingPanes : public RecordPanes {
public:
    std::vector<std::string> calls;
    void RebuildTree() override { calls.push_back("tree"); }
    void FillList() override { calls.push_back("fill"); }
    void RefreshListRow(int id) override { calls.push_back("row " + std::to_string(id)); }
};

using Open = void (*)(RecordDialogs&, QWidget*, CKVDoc&, RecordPanes&, int);

TEST(RecordCommandsTest, EachKindRefreshesThePanesAsItsDialogRequires) {
    CKVDoc doc;
    const int s = test::AddSektion(doc, "S");
    const int g = test::AddGruppe(doc, s, "G");
    const int p = test::AddSchuetze(doc, {"N", "V", s});
    const struct {
        const char* kind;
        Open open;
        int id;
        std::vector<std::string> refresh;
    } cases[] = {
        {"sektion", OpenSektionDialog, 0, {"tree", "fill"}},
        {"gruppe", OpenGruppeDialog, 0, {"tree", "fill"}},
        {"schuetze", OpenSchuetzeDialog, 0, {"tree", "fill"}},
        // The tree shows section names: an edited section rebuilds it.
        {"sektion", OpenSektionDialog, s, {"tree", "row " + std::to_string(s)}},
        {"gruppe", OpenGruppeDialog, g, {"row " + std::to_string(g)}},
        {"schuetze", OpenSchuetzeDialog, p, {"row " + std::to_string(p)}},
        // A record that has vanished opens nothing.
        {"", OpenSektionDialog, 99, {}},
        {"", OpenGruppeDialog, 99, {}},
        {"", OpenSchuetzeDialog, 99, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.id));
        test::FakeDialogs dialogs;
        RecordingPanes panes;
        c.open(dialogs, nullptr, doc, panes, c.id);
        if (*c.kind) {
            ASSERT_EQ(dialogs.calls.size(), 1u);
            EXPECT_STREQ(dialogs.calls[0].kind, c.kind);
            EXPECT_EQ(dialogs.calls[0].id, c.id);
        } else {
            EXPECT_TRUE(dialogs.calls.empty());
        }
        EXPECT_EQ(panes.calls, c.refresh);
    }
}

TEST(RecordCommandsTest, EachEntryListAndErfassenCommandHasItsKind) {
    const struct {
        NodeCode node;
        int command;
        Open open;
        bool inTree;
    } kinds[] = {
        {node::kSektionen, cmd::kSektionen, OpenSektionDialog, true},
        {node::kGruppen, cmd::kGruppen, OpenGruppeDialog, false},
        {node::kSchuetzen, cmd::kSchuetzen, OpenSchuetzeDialog, false},
    };
    for (const auto& k : kinds) {
        const RecordKind* byNode = RecordKindOfNode(k.node);
        ASSERT_NE(byNode, nullptr) << k.node;
        EXPECT_EQ(byNode, RecordKindOfCommand(k.command));
        EXPECT_EQ(byNode->open, k.open);
        EXPECT_EQ(byNode->inTree, k.inTree);
    }
    for (NodeCode other : {node::kSektionsrangliste, node::kAlleSektionen, SektionNode(1)})
        EXPECT_EQ(RecordKindOfNode(other), nullptr) << other;
    EXPECT_EQ(RecordKindOfCommand(cmd::kDurchfuehrung), nullptr);
}

TEST(RecordCommandsTest, DeleteRemovesTheRecordsOfTheShownKind) {
    CKVDoc doc;
    const int s1 = test::AddSektion(doc, "S1");
    const int s2 = test::AddSektion(doc, "S2");
    const int g = test::AddGruppe(doc, s2, "G");
    const int p1 = test::AddSchuetze(doc, {"A", "V", s1});
    test::ShooterSpec inGroup{"B", "V", s2};
    inGroup.gruppe = g;
    const int p2 = test::AddSchuetze(doc, inGroup);

    EXPECT_FALSE(DeleteRecords(doc, node::kEinzelrangliste, {p1}));
    EXPECT_NE(doc.FindSchuetze(p1), nullptr);

    EXPECT_TRUE(DeleteRecords(doc, node::kGruppen, {g}));
    EXPECT_EQ(doc.FindGruppe(g), nullptr);
    ASSERT_NE(doc.FindSchuetze(p2), nullptr);  // a group's shooters stay
    EXPECT_EQ(doc.FindSchuetze(p2)->gruppe, 0);

    EXPECT_TRUE(DeleteRecords(doc, node::kSektionen, {s1}));
    EXPECT_EQ(doc.FindSektion(s1), nullptr);
    EXPECT_EQ(doc.FindSchuetze(p1), nullptr);  // a section takes its shooters along

    EXPECT_TRUE(DeleteRecords(doc, node::kSchuetzen, {p2}));
    EXPECT_EQ(doc.SchuetzeCount(), 0u);
}

}  // namespace
}  // namespace korvane
