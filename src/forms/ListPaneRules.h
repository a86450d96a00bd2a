#pragma once

#include <string>
#include <vector>

#include "core/UserPrompt.h"
#include "forms/CommandState.h"
#include "lists/RanglistenZeilen.h"

namespace korvane {

class CKVDoc;

// The list pane's rules that need no widget: how a context-menu request changes the
// selection, which items the menu holds and what a delete asks.

// What a context-menu request does to the selection.
enum class ListMenuSelection {
    ClearAll,       // not on a row: nothing stays selected
    KeepSelection,  // on a selected row: the selection stays, the row becomes current
    SelectOnly,     // on an unselected row: it becomes the only selected row
};
ListMenuSelection ListMenuSelectionFor(bool onRow, bool rowSelected);

// One item of the context menu; id 0 is a separator. Texts are UTF-8.
struct ListMenuItem {
    int id = 0;
    std::string text;
    bool isDefault = false;
    bool operator==(const ListMenuItem&) const = default;
};

// The context menu for the shown node and the number of selected rows, without
// separators at either end or two in a row; empty when no item remains.
std::vector<ListMenuItem> ListContextMenuItems(ListMode mode, NodeCode nodeCode, int selected);

// The confirmation of Löschen for the selected record ids (at least one) of an entry
// list (node 1, 2 or 3): heading, text, Yes/No with No as default.
PromptMessage ListDeleteQuestion(const CKVDoc& doc, NodeCode nodeCode, const std::vector<int>& ids);

}  // namespace korvane
