#pragma once

#include <QDialog>

#include "imports/ResultatImportForm.h"

class QComboBox;
class QLabel;

namespace korvane {

class CImportVorschau;
class CKVDoc;
class FileChooser;
class SettingsStore;
class UserPrompt;

// "Datei" > "Importieren" > "Resultate...": the source chosen (a list or a day file), the
// dialog, and on "Importieren" the new results and the confirmed conflicts written. True
// when the document changed.
bool ImportiereResultate(QWidget* owner, CKVDoc& doc, SettingsStore& settings, FileChooser& chooser,
                         UserPrompt& prompt);

// The result import's dialog: for a list the field of every column, for a day file the
// programme and the rules of which shots count; then every shooter's old and new result,
// conflicts first, each with a box "übernehmen" (or all at once). A day file's start
// number takes a licence typed into its row.
class CDlgResultateImport : public QDialog {
    Q_OBJECT

public:
    CDlgResultateImport(ResultatImportForm& form, QWidget* owner);

private:
    void FillPreview();
    void PreviewChanged(int row, int column);

    ResultatImportForm& form_;
    QLabel* herkunft_ = nullptr;
    QComboBox* programm_ = nullptr;
    CImportVorschau* block_ = nullptr;
    bool filling_ = false;
};

}  // namespace korvane
