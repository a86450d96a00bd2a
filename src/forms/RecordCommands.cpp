#include "forms/RecordCommands.h"

#include "core/KVDoc.h"
#include "forms/UiServices.h"

namespace korvane {

namespace {
void AfterNew(RecordPanes& panes) {
    panes.RebuildTree();
    panes.FillList();
}
}  // namespace

void OpenSektionDialog(RecordDialogs& dialogs, QWidget* owner, CKVDoc& doc, RecordPanes& panes,
                       int sektionId) {
    if (sektionId != 0 && !doc.FindSektion(sektionId)) return;
    dialogs.Sektion(owner, doc, sektionId);
    if (sektionId == 0) return AfterNew(panes);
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

}  // namespace korvane
