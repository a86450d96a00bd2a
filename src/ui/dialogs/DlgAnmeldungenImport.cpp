/*
 * Shows the preview dialog for importing registrations. The top row shows where the data came from
 * and, for a workbook, a sheet chooser. Below it sits a column mapping and a preview table, both
 * read from the form. Choosing a sheet or assigning a column first updates the form, then
 * FillPreview redraws the rows, the summary and whether the import can be taken over.
 * ImportiereAnmeldungen passes this form and dialog type to the shared import routine.
 */
#include "ui/dialogs/DlgAnmeldungenImport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/KVDoc.h"
#include "ui/adapters/QtText.h"
#include "ui/dialogs/ImportVorschau.h"
#include "ui/dialogs/ZuordnungTabelle.h"

namespace korvane {

CDlgAnmeldungenImport::CDlgAnmeldungenImport(AnmeldungenForm& form, QWidget* owner)
    : QDialog(owner), form_(form) {
    setObjectName(QStringLiteral("dlgAnmeldungenImport"));
    setWindowTitle(QStringLiteral("Anmeldungen importieren"));
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    herkunft_ = new QLabel(this);
    herkunft_->setObjectName(QStringLiteral("herkunft"));
    top->addWidget(herkunft_, 1);
    // A sheet chooser is made only when the file is a workbook; otherwise the top row holds just
    // the source label.
    if (form_.Datei().IstMappe()) {
        auto* label = new QLabel(QStringFromProgram("&Blatt:"), this);
        blatt_ = new QComboBox(this);
        blatt_->setObjectName(QStringLiteral("blatt"));
        for (const std::string& name : form_.Datei().Blaetter())
            blatt_->addItem(QStringFromProgram(name));
        // The index is set before the connect below, so this change reaches no handler while
        // block_ is not yet made.
        blatt_->setCurrentIndex(static_cast<int>(form_.Blatt()));
        label->setBuddy(blatt_);
        top->addWidget(label);
        top->addWidget(blatt_);
        connect(blatt_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // An index of −1, which the combo reports when it is emptied, is skipped. The mapping
            // is refilled only when the form accepts the sheet, but the preview is redrawn either
            // way.
            if (index >= 0 && form_.WaehleBlatt(static_cast<size_t>(index)))
                block_->FuelleZuordnung(form_.Liste(), form_.Spalten());
            FillPreview();
        });
    }
    layout->addLayout(top);

    block_ =
        new CImportVorschau(QStringFromProgram("&Vorschau (noch nichts übernommen):"),
                            {QStringLiteral("Zeile"), QStringLiteral("Aktion"),
                             QStringLiteral("Schütze"), QStringFromProgram("Grund / Änderungen")},
                            this);
    // On each column assignment, the form is updated and the preview redrawn. The form's mapping
    // is then returned, so the table can show how the assignment changed the other columns.
    block_->ZeigeZuordnung(form_.Liste(), form_.Spalten(),
                           [this](size_t spalte, Feld feld) -> const Zuordnung& {
                               form_.SetzeFeld(spalte, feld);
                               FillPreview();
                               return form_.Spalten();
                           });
    layout->addWidget(block_, 1);
    FillPreview();
}

void CDlgAnmeldungenImport::FillPreview() {
    herkunft_->setText(QStringFromProgram(form_.Herkunft()));
    const AnmeldungenVorschau& v = form_.Vorschau();
    QTableWidget* vorschau = block_->Vorschau();
    // Resizes the table to the preview's rows; setItem replaces any cell left from an earlier
    // fill.
    vorschau->setRowCount(static_cast<int>(v.zeilen.size()));
    for (size_t i = 0; i < v.zeilen.size(); ++i) {
        const AnmeldungZeile& z = v.zeilen[i];
        const int row = static_cast<int>(i);
        vorschau->setItem(row, 0, ImportZelle(std::to_string(z.zeile)));
        vorschau->setItem(row, 1, ImportZelle(AktionText(z.aktion)));
        vorschau->setItem(row, 2, ImportZelle(z.anzeigeName));
        vorschau->setItem(row, 3, ImportZelle(z.grund));
        if (z.aktion == AnmeldungAktion::Abgelehnt)
            for (int c = 0; c < 4; ++c) vorschau->item(row, c)->setForeground(Qt::darkRed);
    }
    // Passes the summary and whether the form allows taking over the import.
    block_->Gefuellt(v.Zusammenfassung(), form_.KannUebernehmen());
}

bool ImportiereAnmeldungen(QWidget* owner, CKVDoc& doc, SettingsStore& settings,
                           FileChooser& chooser, UserPrompt& prompt) {
    // Returns whatever the shared routine returns for this form and dialog type.
    return FuehreImportAus<AnmeldungenForm, CDlgAnmeldungenImport>(
        owner, doc, settings, chooser, prompt, "Anmeldungen importieren",
        "Anmeldelisten (*.csv *.txt *.xlsx)");
}

}  // namespace korvane
