#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "core/UserPrompt.h"
#include "forms/FileChooser.h"
#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace korvane {

class CKVDoc;
class CZuordnungTabelle;
class SettingsStore;

// A table of read-only rows under `spalten`, one row selected as a whole, the last
// column stretched: the import dialogs' previews.
QTableWidget* NeueVorschauTabelle(const QString& objectName, const QStringList& spalten,
                                  QWidget* parent);

// "Abbrechen" and the button that confirms (`ok`, objectName "btnOk"), which accept and
// reject `dialog`.
QDialogButtonBox* NeueImportKnoepfe(const QString& ok, QDialog* dialog);

// The part the import dialogs share below their source line: for a list its columns,
// each with its field, then the preview under its title, the summary of what the import
// will do, and the buttons "Importieren" and "Abbrechen".
class CImportVorschau : public QWidget {
public:
    // `titel` heads the preview (with its shortcut), `spalten` are its columns.
    CImportVorschau(const QString& titel, const QStringList& spalten, QDialog* dialog);

    // Puts the list's columns above the preview. A field chosen calls `gewaehlt`, which
    // hands back the mapping then in force; every column shows its field from it.
    void ZeigeZuordnung(const Tabelle& liste, const Zuordnung& zuordnung,
                        std::function<const Zuordnung&(size_t, Feld)> gewaehlt);
    // The columns of another list (another sheet) with their fields.
    void FuelleZuordnung(const Tabelle& liste, const Zuordnung& zuordnung);

    QTableWidget* Vorschau() const { return vorschau_; }
    QDialogButtonBox* Knoepfe() const { return knoepfe_; }

    // After the preview's rows were filled: the columns fitted to them, then Stand.
    void Gefuellt(const std::string& zusammenfassung, bool kannUebernehmen);
    // The summary, and "Importieren" enabled while the preview has something to write.
    void Stand(const std::string& zusammenfassung, bool kannUebernehmen);

private:
    QVBoxLayout* layout_ = nullptr;
    CZuordnungTabelle* spalten_ = nullptr;
    QTableWidget* vorschau_ = nullptr;
    QLabel* summe_ = nullptr;
    QDialogButtonBox* knoepfe_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// An import command of "Datei" > "Importieren": the file chosen among `filter` ("Listen
// (*.csv *.txt *.xlsx)"), read by the form (a file it cannot read is told under
// `titel`), shown in the dialog, and on "Importieren" the form's preview written into the
// document. True when the document changed.
template <class Form, class Dialog>
bool FuehreImportAus(QWidget* owner, CKVDoc& doc, SettingsStore& settings, FileChooser& chooser,
                     UserPrompt& prompt, const char* titel, const char* filter) {
    FileDialogOptions options;
    options.filterText = filter;
    options.pattern = "*.csv *.txt *.xlsx";
    options.defaultExtension.clear();
    const std::optional<std::string> path = chooser.ChooseOpen(options);
    if (!path) return false;
    Form form(doc, settings);
    if (!form.Oeffnen(*path)) {
        prompt.Tell(titel, form.Fehler(), PromptIcon::Exclamation);
        return false;
    }
    Dialog dlg(form, owner);
    if (dlg.exec() != QDialog::Accepted || !form.KannUebernehmen()) return false;
    return form.Uebernehmen(doc) > 0;
}

}  // namespace korvane
