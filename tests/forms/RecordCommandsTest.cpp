/*
 * Checks that each command opening a section, group or shooter dialog asks the dialog service
 * exactly once for a record that exists, or for id 0, and then refreshes the panes in the listed
 * order. An id with no record opens nothing and refreshes no pane. A recording pane turns each
 * refresh request into a string, so the whole sequence can be compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/RecordCommands.h"
#include "support/FakeDialogs.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

// Appends every refresh request in call order; a row refresh carries its id, so the entry names
// the record that was redrawn.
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
    // Each case gives the dialog kind that must be requested, the id passed in, and the exact pane
    // refreshes expected; id 0 must rebuild the tree and then refill the list.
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
        // An empty kind marks the vanished-record cases, and only those cases require that no
        // dialog call was recorded.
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

}  // namespace
}  // namespace korvane
