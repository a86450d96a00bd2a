#pragma once

#include <QDialog>

#include "imports/AnmeldungenForm.h"

class QComboBox;
class QLabel;

namespace korvane {

class CImportVorschau;
class CKVDoc;
class FileChooser;
class SettingsStore;
class UserPrompt;

// The whole command: the list chosen, the dialog, and on "Importieren" the preview
// written into the document. True when the document changed.
bool ImportiereAnmeldungen(QWidget* owner, CKVDoc& doc, SettingsStore& settings,
                           FileChooser& chooser, UserPrompt& prompt);

// "Datei" > "Importieren" > "Anmeldungen...": the list's sheet, a choice of field over
// every column, and the preview row by row (refused rows in red, with the reason).
// "Importieren" is enabled only while the preview has something to write; the caller
// applies the form's preview when the dialog is accepted.
class CDlgAnmeldungenImport : public QDialog {
    Q_OBJECT

public:
    CDlgAnmeldungenImport(AnmeldungenForm& form, QWidget* owner);

private:
    void FillPreview();

    AnmeldungenForm& form_;
    QLabel* herkunft_ = nullptr;
    QComboBox* blatt_ = nullptr;
    CImportVorschau* block_ = nullptr;
};

}  // namespace korvane
