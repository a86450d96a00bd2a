/*
 * Tests whether each menu command is enabled, given a CommandContext. A table gives every case as
 * one change made to a fully enabled context, together with the result IsCommandEnabled should
 * return. Further tests check that every id in the menus and the toolbar is found by FindCommand,
 * and that no two entries of the Erfassen menu share a mnemonic letter. They also check the undo
 * step names that StepName builds, and how a prompt text splits at its line break into a status
 * text and a tooltip.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "forms/CommandState.h"
#include "forms/Commands.h"

namespace korvane {
namespace {

// The starting context for each case: a verein with sections, the list pane active in Erfassen
// mode on node 1 with one row selected, two recent files, and every service on.
CommandContext Full() {
    CommandContext c;
    c.hasVerein = true;
    c.hasSections = true;
    c.active = ActivePane::List;
    c.listMode = ListMode::Erfassen;
    c.listNode = 1;
    c.listSelected = 1;
    c.recentFiles = 2;
    c.recordDialogs = c.printing = c.statistics = c.exporting = c.stations = true;
    return c;
}

// change is a plain function pointer, so each case's lambda has no captures; it edits the context
// in place.
struct Case {
    const char* what;
    void (*change)(CommandContext&);
    int id;
    bool enabled;
};

// Cases whose change resets the context to CommandContext{} show that a command stays enabled with
// no document state at all.
const Case kCases[] = {
    {"file commands are always on", [](CommandContext& c) { c = CommandContext{}; },
     cmd::kSpeichern, true},
    {"about is always on", [](CommandContext& c) { c = CommandContext{}; }, cmd::kInfo, true},
    {"printer setup is always on", [](CommandContext& c) { c = CommandContext{}; },
     cmd::kDruckereinrichtung, true},
    // Its settings are the program's, set up before any competition is open.
    {"the live page's box is always on", [](CommandContext& c) { c = CommandContext{}; },
     cmd::kLiveSeite, true},
    {"recent files need entries", [](CommandContext& c) { c.recentFiles = 0; }, cmd::kLetzteDatei,
     false},
    {"event data needs no verein", [](CommandContext& c) { c.hasVerein = false; },
     cmd::kDurchfuehrung, true},
    {"sections need a verein", [](CommandContext& c) { c.hasVerein = false; }, cmd::kSektionen,
     false},
    {"groups need a verein", [](CommandContext& c) { c.hasVerein = false; }, cmd::kGruppen, false},
    {"shooters need a verein", [](CommandContext& c) { c.hasVerein = false; }, cmd::kSchuetzen,
     false},
    {"result entry with sections", [](CommandContext&) {}, cmd::kResultateErfassen, true},
    {"result entry needs sections", [](CommandContext& c) { c.hasSections = false; },
     cmd::kResultateErfassen, false},
    {"result entry needs a verein", [](CommandContext& c) { c.hasVerein = false; },
     cmd::kResultateErfassen, false},
    {"result entry needs the record dialogs", [](CommandContext& c) { c.recordDialogs = false; },
     cmd::kResultateErfassen, false},
    {"stations with sections and the service", [](CommandContext&) {}, cmd::kStationen, true},
    {"stations need sections", [](CommandContext& c) { c.hasSections = false; }, cmd::kStationen,
     false},
    {"stations need the service", [](CommandContext& c) { c.stations = false; }, cmd::kStationen,
     false},
    {"ranking print needs a verein", [](CommandContext& c) { c.hasVerein = false; },
     cmd::kRanglistenDrucken, false},
    {"statistics need a verein", [](CommandContext& c) { c.hasVerein = false; }, cmd::kStatistik,
     false},
    {"ranking print with verein", [](CommandContext&) {}, cmd::kRanglistenDrucken, true},
    {"certificates with verein", [](CommandContext&) {}, cmd::kUrkundenDrucken, true},
    {"certificates need a verein", [](CommandContext& c) { c.hasVerein = false; },
     cmd::kUrkundenDrucken, false},
    {"certificates need the printing", [](CommandContext& c) { c.printing = false; },
     cmd::kUrkundenDrucken, false},
    {"record commands without dialogs", [](CommandContext& c) { c.recordDialogs = false; },
     cmd::kSektionen, false},
    {"event data without its dialog", [](CommandContext& c) { c.recordDialogs = false; },
     cmd::kDurchfuehrung, false},
    {"edit with one row in the active list", [](CommandContext&) {}, cmd::kEditieren, true},
    {"edit while the tree is active", [](CommandContext& c) { c.active = ActivePane::Tree; },
     cmd::kEditieren, false},
    {"delete while the tree is active", [](CommandContext& c) { c.active = ActivePane::Tree; },
     cmd::kLoeschen, false},
    {"edit with two rows", [](CommandContext& c) { c.listSelected = 2; }, cmd::kEditieren, false},
    {"delete with two rows", [](CommandContext& c) { c.listSelected = 2; }, cmd::kLoeschen, true},
    {"delete with no row", [](CommandContext& c) { c.listSelected = 0; }, cmd::kLoeschen, false},
    {"search from the tree and without a document's records",
     [](CommandContext& c) { c = CommandContext{}; }, cmd::kSuchen, true},
    {"search needs the list pane", [](CommandContext& c) { c.listExists = false; }, cmd::kSuchen,
     false},
    {"delete in a ranking", [](CommandContext& c) { c.listMode = ListMode::Auswertung; },
     cmd::kLoeschen, false},
    {"delete needs no dialog", [](CommandContext& c) { c.recordDialogs = false; }, cmd::kLoeschen,
     true},
    {"new record in entry mode without selection", [](CommandContext& c) { c.listSelected = 0; },
     cmd::kNeuerDatensatz, true},
    {"new record in a ranking", [](CommandContext& c) { c.listMode = ListMode::Auswertung; },
     cmd::kNeuerDatensatz, false},
    {"print the section list", [](CommandContext&) {}, cmd::kDrucken, true},
    {"print the group entry list", [](CommandContext& c) { c.listNode = 2; }, cmd::kDrucken, false},
    {"print the shooter entry list", [](CommandContext& c) { c.listNode = 3; }, cmd::kDrucken,
     false},
    {"print without sections", [](CommandContext& c) { c.hasSections = false; }, cmd::kDrucken,
     false},
    {"print a section node from the tree",
     [](CommandContext& c) {
         // Unlike edit and delete, printing stays enabled for a node while the tree pane is
         // active.
         c.active = ActivePane::Tree;
         c.listNode = 104;
     },
     cmd::kDrucken, true},
    {"preview of the section list", [](CommandContext&) {}, cmd::kSeitenansicht, true},
    {"preview of the shooter entry list", [](CommandContext& c) { c.listNode = 3; },
     cmd::kSeitenansicht, false},
    {"preview without printing", [](CommandContext& c) { c.printing = false; }, cmd::kSeitenansicht,
     false},
    {"PDF with verein", [](CommandContext&) {}, cmd::kAlsPdf, true},
    {"PDF needs a verein", [](CommandContext& c) { c.hasVerein = false; }, cmd::kAlsPdf, false},
    {"export with verein", [](CommandContext& c) { c.hasSections = false; }, cmd::kExportieren,
     true},
    {"export needs a verein", [](CommandContext& c) { c.hasVerein = false; }, cmd::kExportieren,
     false},
    {"export needs its receiver", [](CommandContext& c) { c.exporting = false; }, cmd::kExportieren,
     false},
    {"unknown command", [](CommandContext&) {}, 4711, false},
};

// Every case starts again from Full(), so changes never carry over from one case to the next.
TEST(CommandState, EnablingFollowsTheTable) {
    for (const Case& k : kCases) {
        CommandContext c = Full();
        k.change(c);
        // The case's text names the table row that failed.
        EXPECT_EQ(IsCommandEnabled(k.id, c), k.enabled) << k.what;
    }
}

TEST(CommandState, EveryCommandOfTheMenusAndToolbarIsKnown) {
    for (const MenuInfo& m : MainMenus()) {
        for (int id : m.items) {
            // Id 0 is skipped, as it names no command.
            if (id != 0) {
                EXPECT_NE(FindCommand(id), nullptr) << id;
            }
        }
    }
    for (int id : ToolbarCommands()) {
        if (id != 0) {
            EXPECT_NE(FindCommand(id), nullptr) << id;
        }
    }
}

// "Erfassen" is typed through all day: each of its entries has a letter of its own.
TEST(CommandState, ErfassenMnemonicsAreUnique) {
    std::set<char> letters;
    // The menu at index 1 is the one these mnemonics are checked in; FindCommand's result is used
    // without a null check, and the test above covers that it is found.
    for (int id : MainMenus()[1].items) {
        if (id == 0) continue;
        const std::string text = FindCommand(id)->text;
        const size_t amp = text.find('&');
        if (amp == std::string::npos) continue;
        // The letter after '&' is lowercased, so "&S" and "&s" count as the same; insert returns
        // false for a letter seen before.
        EXPECT_TRUE(letters.insert(static_cast<char>(std::tolower(text[amp + 1]))).second) << text;
    }
}

// The undo menu names a step after what the command did to which records.
TEST(CommandState, StepNamesFollowTheCommandAndTheList) {
    // From the expected names: node 1 is the section list, node 2 the group list and node 3 the
    // shooter list.
    const struct {
        int id;
        long long node;
        int selected;
        const char* name;
    } cases[] = {
        {cmd::kLoeschen, 3, 1, "Schütze löschen"},
        {cmd::kLoeschen, 3, 2, "Schützen löschen"},
        {cmd::kLoeschen, 1, 1, "Sektion löschen"},
        {cmd::kLoeschen, 2, 3, "Gruppen löschen"},
        {cmd::kEditieren, 2, 1, "Gruppe bearbeiten"},
        {cmd::kNeuerDatensatz, 1, 0, "Sektionen erfassen"},
        {cmd::kSchuetzen, 6, 0, "Schützen erfassen"},
        {cmd::kDurchfuehrung, 1, 0, "Durchführung"},
        {cmd::kResultateErfassen, 3, 0, "Resultate erfassen"},
    };
    for (const auto& c : cases) EXPECT_EQ(StepName(c.id, c.node, c.selected), c.name) << c.name;
}

// The text before the first '\n' is the status text and the text after it is the tooltip. Without
// a line break the tooltip is empty, and a leading break leaves the status text empty.
TEST(CommandState, PromptSplitsAtTheLineBreak) {
    EXPECT_EQ(PromptStatusText("Löscht die Markierung.\nLöschen"), "Löscht die Markierung.");
    EXPECT_EQ(PromptTooltip("Löscht die Markierung.\nLöschen"), "Löschen");
    EXPECT_EQ(PromptStatusText("\n&Anpassen..."), "");
    EXPECT_EQ(PromptTooltip("Öffnet dieses Dokument."), "");
}

}  // namespace
}  // namespace korvane
