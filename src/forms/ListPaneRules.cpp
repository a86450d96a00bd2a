/*
 * Holds the list pane's decisions that need no widget: what a right click does to the selection,
 * which context-menu items appear, and how a delete is confirmed. The menu starts from a full
 * template. It is relabelled for the node kind, pruned by mode, selection count and node, and then
 * cleared of separators at the ends and of doubled ones. The delete question reads record names
 * from the document and converts them to UTF-8 for display.
 */
#include "forms/ListPaneRules.h"

#include <algorithm>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "forms/Commands.h"
#include "lists/RanglistenZeilen.h"

namespace korvane {

namespace {

// Each consequence text starts with a blank line so that it reads as its own paragraph after the
// question.
constexpr const char* kGruppeFolgen =
    "\r\n\r\nEs werden keine Schützen gelöscht, die entsprechenden Schützen sind "
    "anschliessend keiner Gruppe mehr zugeordnet.";
constexpr const char* kSektionFolgen =
    "\r\n\r\nAlle Gruppen und Schützen dieser Sektion werden ebenfalls gelöscht!";

// Record bytes are converted because prompt texts are UTF-8.
std::string Ui(const std::string& recordText) {
    return RecordToUtf8(recordText);
}

}  // namespace

ListMenuSelection ListMenuSelectionFor(bool onRow, bool rowSelected) {
    // A click beside the rows clears the selection; a click on a row keeps or replaces it
    // depending on whether that row is already selected.
    if (!onRow) return ListMenuSelection::ClearAll;
    return rowSelected ? ListMenuSelection::KeepSelection : ListMenuSelection::SelectOnly;
}

std::vector<ListMenuItem> ListContextMenuItems(ListMode mode, NodeCode nodeCode, int selected) {
    const bool entry = mode == ListMode::Erfassen;
    const char* singular[] = {"Sektion", "Gruppe", "Schütze"};
    const char* plural[] = {"Sektionen", "Gruppen", "Schützen"};
    // Each node from kSektionen to kSchuetzen maps to nodeCode - 1, an index into singular and
    // plural; any other node gets -1 and keeps the generic texts.
    const int kind =
        nodeCode >= node::kSektionen && nodeCode <= node::kSchuetzen ? int(nodeCode - 1) : -1;
    std::vector<ListMenuItem> items{
        {cmd::kNeuerDatensatz, "Neu..."}, {0, ""}, {cmd::kEditieren, "Editieren..."},
        {cmd::kLoeschen, "Löschen..."},   {0, ""}, {cmd::kDrucken, "Drucken..."}};
    // The result is dereferenced without a check. Every call comes before any removal, so the item
    // is always present.
    auto find = [&items](int id) -> ListMenuItem& {
        return *std::find_if(items.begin(), items.end(),
                             [id](const ListMenuItem& i) { return i.id == id; });
    };
    auto remove = [&items](int id) {
        std::erase_if(items, [id](const ListMenuItem& i) { return i.id == id; });
    };
    if (entry) {
        if (kind >= 0) {
            if (selected == 1) {
                // Example: one selected shooter gives "Schütze editieren..." and "Schütze
                // löschen...".
                find(cmd::kEditieren).text = std::string(singular[kind]) + " editieren...";
                find(cmd::kLoeschen).text = std::string(singular[kind]) + " löschen...";
            } else if (selected > 1) {
                find(cmd::kLoeschen).text = std::string(plural[kind]) + " löschen...";
            }
            find(cmd::kNeuerDatensatz).text = "Neue " + std::string(plural[kind]) + " erfassen...";
        }
        // Editieren becomes the default item only when exactly one row is selected.
        if (selected == 1) find(cmd::kEditieren).isDefault = true;
        if (selected == 0) {
            remove(cmd::kEditieren);
            remove(cmd::kLoeschen);
        } else if (selected > 1) {
            remove(cmd::kEditieren);
        }
    } else {
        // Outside entry mode only Drucken can remain.
        remove(cmd::kNeuerDatensatz);
        remove(cmd::kEditieren);
        remove(cmd::kLoeschen);
    }
    // Group and shooter lists never offer Drucken, so outside entry mode their menu ends up empty.
    if (nodeCode == node::kGruppen || nodeCode == node::kSchuetzen) remove(cmd::kDrucken);

    std::vector<ListMenuItem> tidy;
    for (ListMenuItem& i : items) {
        // Example: in entry mode on groups with nothing selected, the items left are Neu,
        // separator, separator; the second separator is skipped here and the trailing one is
        // removed below, leaving only Neu.
        if (i.id == 0 && (tidy.empty() || tidy.back().id == 0)) continue;
        tidy.push_back(std::move(i));
    }
    while (!tidy.empty() && tidy.back().id == 0) tidy.pop_back();
    return tidy;
}

PromptMessage ListDeleteQuestion(const CKVDoc& doc, NodeCode nodeCode,
                                 const std::vector<int>& ids) {
    PromptMessage m;
    m.icon = PromptIcon::Exclamation;
    m.buttons = PromptButtons::YesNo;
    m.defaultAnswer = PromptAnswer::No;
    // With several ids the texts name no record.
    if (ids.size() > 1) {
        switch (nodeCode) {
            case node::kSektionen:
                m.heading = "Sektionen löschen";
                m.text =
                    "Sind sie sicher, dass sie alle ausgewählten Sektionen löschen wollen?"
                    "\r\n\r\nAlle Gruppen und Schützen dieser Sektionen werden ebenfalls "
                    "gelöscht!";
                break;
            case node::kGruppen:
                m.heading = "Gruppen löschen";
                m.text = std::string(
                             "Sind sie sicher, dass sie alle ausgewählten Gruppen löschen "
                             "wollen?") +
                         kGruppeFolgen;
                break;
            default:
                m.heading = "Schützen löschen";
                m.text = "Sind sie sicher, dass sie alle ausgewählten Schützen löschen wollen?";
                break;
        }
        return m;
    }
    // An empty list looks up id 0; any record that is not found gets the generic wording.
    const int id = ids.empty() ? 0 : ids.front();
    switch (nodeCode) {
        case node::kSektionen:
            m.heading = "Sektion löschen";
            if (const _sektion* s = doc.FindSektion(id))
                m.text = "Sind sie sicher, dass sie die Sektion '" + Ui(s->name) +
                         "' löschen wollen?" + kSektionFolgen;
            else
                m.text = std::string("Sind sie sicher, dass sie diese Sektion löschen wollen?") +
                         kSektionFolgen;
            break;
        case node::kGruppen:
            m.heading = "Gruppe löschen";
            if (const _gruppe* g = doc.FindGruppe(id)) {
                // The group's section is named only when it is found.
                if (const _sektion* s = doc.FindSektion(g->sektion))
                    m.text = "Sind sie sicher, dass sie die Gruppe '" + Ui(g->name) +
                             "'\r\nder Sektion '" + Ui(s->name) + "' löschen wollen?" +
                             kGruppeFolgen;
                else
                    m.text = "Sind sie sicher, dass sie die Gruppe '" + Ui(g->name) +
                             "' löschen wollen?" + kGruppeFolgen;
            } else {
                m.text = std::string("Sind sie sicher, dass sie diese Gruppe löschen wollen?") +
                         kGruppeFolgen;
            }
            break;
        // Any node other than sections and groups is worded as shooters.
        default:
            m.heading = "Schütze löschen";
            if (const _schuetze* s = doc.FindSchuetze(id))
                m.text = "Sind sie sicher, dass sie den Schützen '" + Ui(s->name) + " " +
                         Ui(s->vorname) + "' löschen wollen?";
            else
                m.text = "Sind sie sicher, dass sie diesen Schützen löschen wollen?";
            break;
    }
    return m;
}

}  // namespace korvane
