/*
 * Opens each record dialog modally on the given document, passing the stored prompt and, for a
 * section, group or shooter, the record id; the shooter dialog is reached through
 * ShowSchuetzeDialog, which also receives the stored paths.
 */
#include "ui/QtRecordDialogs.h"

#include "ui/DlgEventDaten.h"
#include "ui/DlgGruppen.h"
#include "ui/DlgSchuetze.h"
#include "ui/DlgSektion.h"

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

}  // namespace korvane
