/*
 * Tests list pane rules that need no window. ListContextMenuItems builds a context menu from the
 * list mode, the node code and the number of selected rows. ListDeleteQuestion builds the
 * confirmation shown before the selected records are deleted. Menus are flattened to text so whole
 * menus compare in one check. Each delete case builds a fresh document, may remove a record first,
 * and then checks the question's heading, text, icon, buttons and default answer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "forms/Commands.h"
#include "forms/ListPaneRules.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

// Texts of the menu's items, "-" for separators, "*" marking the default.
std::vector<std::string> MenuTexts(ListMode mode, NodeCode node, int selected) {
    std::vector<std::string> t;
    for (const ListMenuItem& i : ListContextMenuItems(mode, node, selected))
        t.push_back(i.id == 0 ? "-" : i.text + (i.isDefault ? "*" : ""));
    return t;
}

TEST(ListPaneRules, ContextMenuAdaptsToModeNodeAndSelection) {
    using V = std::vector<std::string>;
    const ListMode e = ListMode::Erfassen;
    const ListMode a = ListMode::Auswertung;
    struct Case {
        ListMode mode;
        int node;
        int selected;
        V texts;
    };
    // In Erfassen mode the "new" item always comes first. One selected row adds edit, marked as
    // default, plus a singular delete; two or more give only a plural delete, with no edit. Print
    // and its separator appear only for node 1. In Auswertung mode every node and selection count
    // tried gives print alone.
    const Case cases[] = {
        {e, 1, 0, {"Neue Sektionen erfassen...", "-", "Drucken..."}},
        {e,
         1,
         1,
         {"Neue Sektionen erfassen...", "-", "Sektion editieren...*", "Sektion löschen...", "-",
          "Drucken..."}},
        {e, 1, 2, {"Neue Sektionen erfassen...", "-", "Sektionen löschen...", "-", "Drucken..."}},
        {e, 2, 0, {"Neue Gruppen erfassen..."}},
        {e, 2, 1, {"Neue Gruppen erfassen...", "-", "Gruppe editieren...*", "Gruppe löschen..."}},
        {e, 2, 3, {"Neue Gruppen erfassen...", "-", "Gruppen löschen..."}},
        {e, 3, 0, {"Neue Schützen erfassen..."}},
        {e,
         3,
         1,
         {"Neue Schützen erfassen...", "-", "Schütze editieren...*", "Schütze löschen..."}},
        {e, 3, 2, {"Neue Schützen erfassen...", "-", "Schützen löschen..."}},
        {a, 6, 1, {"Drucken..."}},
        {a, 4, 0, {"Drucken..."}},
        {a, 105, 2, {"Drucken..."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuTexts(c.mode, c.node, c.selected), c.texts)
            << "node " << c.node << ", " << c.selected << " selected";

    // The command ids behind the texts.
    std::vector<int> ids;
    // The same menu as the node 1, one-selected case; its separators carry id 0, the value
    // MenuTexts renders as "-".
    for (const ListMenuItem& i : ListContextMenuItems(e, 1, 1)) ids.push_back(i.id);
    EXPECT_EQ(ids, (std::vector<int>{cmd::kNeuerDatensatz, 0, cmd::kEditieren, cmd::kLoeschen, 0,
                                     cmd::kDrucken}));
}

TEST(ListPaneRules, DeleteConfirmations) {
    struct Case {
        const char* what;
        int node;
        std::vector<int> ids;
        std::function<void(CKVDoc&)> remove;  // records that vanish before the question
        const char* heading;
        const char* text;
    };
    const std::string gruppeFolgen =
        "\r\n\r\nEs werden keine Schützen gelöscht, die entsprechenden Schützen sind "
        "anschliessend keiner Gruppe mehr zugeordnet.";
    // Appended only when a single section is deleted; the two-section case carries its own plural
    // warning inline.
    const std::string sektionFolgen =
        "\r\n\r\nAlle Gruppen und Schützen dieser Sektion werden ebenfalls gelöscht!";
    // Two sections, a group of the first and one of no section, two shooters.
    struct Ids {
        int s, s2, adler, waise, eva, leo;
    };
    // Each case calls fill on a fresh document in the same order. The test relies on this giving
    // the same ids as the base document, so the ids captured in the case table refer to the same
    // records.
    auto fill = [](CKVDoc& d) {
        Ids i;
        i.s = AddSektion(d, "B\xE4ren");
        i.s2 = AddSektion(d, "Zweite");
        i.adler = AddGruppe(d, i.s, "Adler");
        // Section id 77 is never added, which gives the group without a section: its question
        // leaves out the section clause.
        i.waise = AddGruppe(d, 77, "Waise");
        i.eva = AddSchuetze(d, {"Aebi", "Eva", i.s});
        i.leo = AddSchuetze(d, {"Brand", "Leo", i.s});
        return i;
    };
    CKVDoc base;
    // The base document serves only to learn the ids used to build the case table and the removal
    // lambdas.
    const auto [s, s2, adler, waise, eva, leo] = fill(base);
    const std::vector<Case> cases = {
        {"one section",
         1,
         {s},
         {},
         "Sektion löschen",
         "Sind sie sicher, dass sie die Sektion 'Bären' löschen wollen?"},
        {"one section gone",
         1,
         {s},
         [s](CKVDoc& d) { d.DeleteSektion(s); },
         "Sektion löschen",
         "Sind sie sicher, dass sie diese Sektion löschen wollen?"},
        {"two sections",
         1,
         {s, s2},
         {},
         "Sektionen löschen",
         "Sind sie sicher, dass sie alle ausgewählten Sektionen löschen wollen?\r\n\r\nAlle "
         "Gruppen und Schützen dieser Sektionen werden ebenfalls gelöscht!"},
        {"one group",
         2,
         {adler},
         {},
         "Gruppe löschen",
         "Sind sie sicher, dass sie die Gruppe 'Adler'\r\nder Sektion 'Bären' löschen wollen?"},
        {"one group without section",
         2,
         {waise},
         {},
         "Gruppe löschen",
         "Sind sie sicher, dass sie die Gruppe 'Waise' löschen wollen?"},
        {"one group gone",
         2,
         {adler},
         [adler](CKVDoc& d) { d.DeleteGruppe(adler); },
         "Gruppe löschen",
         "Sind sie sicher, dass sie diese Gruppe löschen wollen?"},
        {"two groups",
         2,
         {adler, waise},
         {},
         "Gruppen löschen",
         "Sind sie sicher, dass sie alle ausgewählten Gruppen löschen wollen?"},
        {"one shooter",
         3,
         {eva},
         {},
         "Schütze löschen",
         "Sind sie sicher, dass sie den Schützen 'Aebi Eva' löschen wollen?"},
        {"one shooter gone",
         3,
         {eva},
         [eva](CKVDoc& d) { d.DeleteSchuetze(eva); },
         "Schütze löschen",
         "Sind sie sicher, dass sie diesen Schützen löschen wollen?"},
        {"two shooters",
         3,
         {eva, leo},
         {},
         "Schützen löschen",
         "Sind sie sicher, dass sie alle ausgewählten Schützen löschen wollen?"},
    };
    for (const Case& c : cases) {
        CKVDoc doc;
        fill(doc);
        // After the removal the question cannot name the record and falls back to the generic
        // "diese"/"diesen" wording, as the "gone" cases expect.
        if (c.remove) c.remove(doc);
        const PromptMessage m = ListDeleteQuestion(doc, c.node, c.ids);
        EXPECT_EQ(m.heading, c.heading) << c.what;
        std::string text = c.text;
        // The consequence texts are added here rather than repeated in every case.
        if (c.node == 2) text += gruppeFolgen;
        if (c.node == 1 && c.ids.size() == 1) text += sektionFolgen;
        EXPECT_EQ(m.text, text) << c.what;
        // Every question, whatever the node or count, uses the exclamation icon, asks Yes/No and
        // defaults to No.
        EXPECT_EQ(m.icon, PromptIcon::Exclamation);
        EXPECT_EQ(m.buttons, PromptButtons::YesNo);
        EXPECT_EQ(m.defaultAnswer, PromptAnswer::No);
    }
}

}  // namespace
}  // namespace korvane
