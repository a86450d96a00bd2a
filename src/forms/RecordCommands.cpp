/*
 * Routes the window's record commands. The three dialog openers share one pattern (skip an unknown
 * id, run the dialog, refresh the panes), and the kKinds table binds each entry list node and
 * "Erfassen" command to its opener, its delete call and whether the tree shows its records; the
 * lookups and DeleteRecords search that table in order.
 */
#include "forms/RecordCommands.h"

#include "core/KVDoc.h"
#include "forms/Commands.h"
#include "forms/UiServices.h"

namespace korvane {

namespace {
// A dialog for new records may add any number of them, so the whole tree and list are rebuilt
// rather than a single row.
void AfterNew(RecordPanes& panes) {
    panes.RebuildTree();
    panes.FillList();
}
}  // namespace

void OpenSektionDialog(RecordDialogs& dialogs, QWidget* owner, CKVDoc& doc, RecordPanes& panes,
                       int sektionId) {
    // Id 0 means new; a nonzero id that no section has returns before any dialog opens.
    if (sektionId != 0 && !doc.FindSektion(sektionId)) return;
    dialogs.Sektion(owner, doc, sektionId);
    if (sektionId == 0) return AfterNew(panes);
    // Only sections rebuild the tree after an edit, since the tree shows section names.
    panes.RebuildTree();
    panes.RefreshListRow(sektionId);
}

void OpenGruppeDialog(RecordDialogs& dialogs, QWidget* owner, CKVDoc& doc, RecordPanes& panes,
                      int gruppeId) {
    if (gruppeId != 0 && !doc.FindGruppe(gruppeId)) return;
    dialogs.Gruppe(owner, doc, gruppeId);
    if (gruppeId == 0) return AfterNew(panes);
    panes.RefreshListRow(gruppeId);
}

void OpenSchuetzeDialog(RecordDialogs& dialogs, QWidget* owner, CKVDoc& doc, RecordPanes& panes,
                        int schuetzeId) {
    if (schuetzeId != 0 && !doc.FindSchuetze(schuetzeId)) return;
    dialogs.Schuetze(owner, doc, schuetzeId);
    if (schuetzeId == 0) return AfterNew(panes);
    panes.RefreshListRow(schuetzeId);
}

namespace {

// inTree is true only for sections; the first entry whose node or command matches is the one
// returned.
const RecordKind kKinds[] = {
    {node::kSektionen, cmd::kSektionen, OpenSektionDialog,
     [](CKVDoc& doc, int id) { return doc.DeleteSektion(id); }, true},
    {node::kGruppen, cmd::kGruppen, OpenGruppeDialog,
     [](CKVDoc& doc, int id) { return doc.DeleteGruppe(id); }, false},
    {node::kSchuetzen, cmd::kSchuetzen, OpenSchuetzeDialog,
     [](CKVDoc& doc, int id) { return doc.DeleteSchuetze(id); }, false},
};

}  // namespace

const RecordKind* RecordKindOfNode(NodeCode node) {
    for (const RecordKind& k : kKinds)
        if (k.node == node) return &k;
    return nullptr;
}

const RecordKind* RecordKindOfCommand(int command) {
    for (const RecordKind& k : kKinds)
        if (k.command == command) return &k;
    return nullptr;
}

bool DeleteRecords(CKVDoc& doc, NodeCode node, const std::vector<int>& ids) {
    const RecordKind* kind = RecordKindOfNode(node);
    if (!kind) return false;
    // Each id is handed to the kind's delete call in turn; the true returned only means the node
    // has a kind, since the result of each removal is not looked at.
    for (int id : ids) kind->remove(doc, id);
    return true;
}

}  // namespace korvane
