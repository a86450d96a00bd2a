/*
 * Opens each record dialog as a modal dialog built on the stack for one use, handing it the shared
 * prompt. The shooter dialogs go through ShowSchuetzeDialog instead, which also receives the
 * application paths.
 */
#include "ui/dialogs/QtRecordDialogs.h"

#include "ui/dialogs/DlgEventDaten.h"
#include "ui/dialogs/DlgGruppen.h"
#include "ui/dialogs/DlgSchuetze.h"
#include "ui/dialogs/DlgSektion.h"

namespace korvane {

void QtRecordDialogs::EventDaten(QWidget* owner, CKVDoc& doc) {
    CDlgEventDaten dlg(doc, prompt_, owner);
    dlg.exec();
}

void QtRecordDialogs::Sektion(QWidget* owner, CKVDoc& doc, int sektionId) {
    CDlgSektion dlg(doc, prompt_, sektionId, owner);
    dlg.exec();
}

void QtRecordDialogs::Gruppe(QWidget* owner, CKVDoc& doc, int gruppeId) {
    CDlgGruppen dlg(doc, prompt_, gruppeId, owner);
    dlg.exec();
}

void QtRecordDialogs::Schuetze(QWidget* owner, CKVDoc& doc, int schuetzeId) {
    ShowSchuetzeDialog(owner, doc, prompt_, paths_, schuetzeId);
}

void QtRecordDialogs::NeuerSchuetze(QWidget* owner, CKVDoc& doc, int lizenz) {
    // Passes 0 in place of a record id and adds the licence number as a further argument.
    ShowSchuetzeDialog(owner, doc, prompt_, paths_, 0, lizenz);
}

}  // namespace korvane
