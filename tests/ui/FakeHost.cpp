/*
 * Builds a CommandContext from the document and the attached list, with the list pane active and
 * printing allowed, and lets IsCommandEnabled decide. RunCommand passes edit, delete and new
 * record on to the list only when they are enabled.
 */
#include "ui/FakeHost.h"

#include "forms/Commands.h"

namespace korvane::test {

bool FakeHost::IsEnabled(int id) {
    CommandContext c;
    c.active = ActivePane::List;
    c.hasVerein = !doc.verein.empty();
    c.hasSections = doc.SektionCount() > 0;
    c.recordDialogs = withDialogs;
    c.printing = true;
    if (list) {
        c.listMode = list->Mode();
        c.listNode = list->ShownNodeCode();
        c.listSelected = list->SelectedCount();
    }
    return IsCommandEnabled(id, c);
}

void FakeHost::RunCommand(int id) {
    // Recorded before the check, so refused commands and calls made without a list still show up.
    commands.push_back(id);
    if (!list || !IsEnabled(id)) return;
    if (id == cmd::kEditieren) list->Edit();
    if (id == cmd::kLoeschen) list->Delete();
    if (id == cmd::kNeuerDatensatz) list->NewRecord();
}

}  // namespace korvane::test
