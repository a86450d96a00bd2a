/*
 * Builds a preview of imported results from a ResultatImportForm and redraws it whenever the form
 * changes. A day file (IstTag) gets a programme choice and a rules label; a list gets a
 * column-to-field mapping whose callback sets a field and refills the preview. Each user action
 * (programme, mapping, the "all conflicts" button, a conflict's check box, a licence cell) is
 * passed to the form and then followed by FillPreview or a status update, so the form holds all
 * the state and the table is drawn from it. The filling_ flag keeps the table's own writes from
 * reaching PreviewChanged. ImportiereResultate hands the form and dialog types, the title and the
 * file filter to FuehreImportAus.
 */
#include "ui/dialogs/DlgResultateImport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "imports/ImportWerte.h"
#include "ui/adapters/QtText.h"
#include "ui/dialogs/ImportVorschau.h"
#include "ui/dialogs/ZuordnungTabelle.h"

namespace korvane {

namespace {

// Column indices of the preview table, in the order of the headers given to CImportVorschau;
// kColumns is their count. PreviewChanged tells the check box column from the licence column by
// these values.
enum Column { kHerkunft, kAktion, kSchuetze, kLizenz, kAlt, kNeu, kHinweis, kColumns };

}  // namespace

CDlgResultateImport::CDlgResultateImport(ResultatImportForm& form, QWidget* owner)
    : QDialog(owner), form_(form) {
    setObjectName(QStringLiteral("dlgResultateImport"));
    setWindowTitle(QStringLiteral("Resultate importieren"));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    herkunft_ = new QLabel(this);
    herkunft_->setObjectName(QStringLiteral("herkunft"));
    layout->addWidget(herkunft_);

    if (form_.IstTag()) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("&Programm (Feuerart):"), this);
        programm_ = new QComboBox(this);
        programm_->setObjectName(QStringLiteral("programm"));
        // The data -1 of the first entry stands for all programmes; every further entry carries
        // its Feuerart number, which WaehleProgramm receives.
        programm_->addItem(QStringLiteral("alle Programme"), -1);
        for (const auto& [feuerart, schuesse] : form_.Tag().programme)
            programm_->addItem(
                QStringFromProgram(Format("Feuerart %d (%d Wertungsschüsse)", feuerart, schuesse)),
                feuerart);
        label->setBuddy(programm_);
        row->addWidget(label);
        row->addWidget(programm_, 1);
        layout->addLayout(row);
        // Connected only after the items are added, so filling the combo does not call
        // WaehleProgramm; the signal's index is mapped back to the item's Feuerart.
        connect(programm_, &QComboBox::currentIndexChanged, this, [this](int index) {
            form_.WaehleProgramm(programm_->itemData(index).toInt());
            FillPreview();
        });
        auto* regeln = new QLabel(this);
        regeln->setObjectName(QStringLiteral("regeln"));
        regeln->setText(QStringFromProgram(TagRegelnText(form_.Tag())));
        layout->addWidget(regeln);
    }

    block_ = new CImportVorschau(
        QStringFromProgram("&Vorschau, Konflikte zuerst (noch nichts übernommen):"),
        {QStringLiteral("Herkunft"), QStringLiteral("Aktion"), QStringLiteral("Schütze"),
         QStringLiteral("Lizenz"), QStringLiteral("bisher"), QStringLiteral("neu"),
         QStringLiteral("Hinweis")},
        this);
    // Only a list gets the mapping; after each field is set, the callback refills the preview and
    // returns the form's mapping as it is then.
    if (!form_.IstTag())
        block_->ZeigeZuordnung(form_.Liste(), form_.Spalten(),
                               [this](size_t spalte, Feld feld) -> const Zuordnung& {
                                   form_.SetzeFeld(spalte, feld);
                                   FillPreview();
                                   return form_.Spalten();
                               });
    // cellChanged also fires for every setItem made by FillPreview; PreviewChanged drops those
    // through filling_.
    connect(block_->Vorschau(), &QTableWidget::cellChanged, this,
            &CDlgResultateImport::PreviewChanged);
    layout->addWidget(block_, 1);

    auto* alle = block_->Knoepfe()->addButton(QStringLiteral("&Alle Konflikte übernehmen"),
                                              QDialogButtonBox::ActionRole);
    alle->setObjectName(QStringLiteral("btnAlleKonflikte"));
    connect(alle, &QPushButton::clicked, this, [this] {
        form_.BestaetigeAlle();
        FillPreview();
    });
    FillPreview();
}

void CDlgResultateImport::FillPreview() {
    // Stays set for the whole rebuild, so the cellChanged signals from setItem below are ignored.
    filling_ = true;
    herkunft_->setText(QStringFromProgram(form_.Herkunft()));
    const ResultateVorschau& v = form_.Vorschau();
    QTableWidget* vorschau = block_->Vorschau();
    // Rows beyond the new count are dropped; each cell of the remaining rows is replaced by a new
    // item below.
    vorschau->setRowCount(static_cast<int>(v.zeilen.size()));
    for (size_t i = 0; i < v.zeilen.size(); ++i) {
        const ResultatZeile& z = v.zeilen[i];
        const int row = static_cast<int>(i);
        // A row whose schuetze is 0 shows an empty "bisher" cell.
        const bool known = z.schuetze != 0;
        vorschau->setItem(row, kHerkunft, ImportZelle(z.herkunft));
        QTableWidgetItem* aktion = ImportZelle(ResultatAktionText(z.aktion));
        // Only conflict rows get a check box, and its state mirrors bestaetigt, so PreviewChanged
        // can read the user's choice from checkState.
        if (z.aktion == ResultatAktion::Konflikt) {
            aktion->setText(QStringLiteral("Konflikt: übernehmen"));
            aktion->setFlags(aktion->flags() | Qt::ItemIsUserCheckable);
            aktion->setCheckState(z.bestaetigt ? Qt::Checked : Qt::Unchecked);
            aktion->setForeground(Qt::darkRed);
        }
        vorschau->setItem(row, kAktion, aktion);
        vorschau->setItem(row, kSchuetze, ImportZelle(z.anzeigeName));
        // A licence of 0 shows as an empty cell.
        QTableWidgetItem* lizenz = ImportZelle(z.lizenz ? std::to_string(z.lizenz) : "");
        // A day file's start number takes the licence typed here (also over the start
        // list's); an empty cell gives it back to the start list.
        if (form_.IstTag()) lizenz->setFlags(lizenz->flags() | Qt::ItemIsEditable);
        vorschau->setItem(row, kLizenz, lizenz);
        vorschau->setItem(row, kAlt, ImportZelle(known ? std::to_string(z.alt) : ""));
        vorschau->setItem(
            row, kNeu,
            ImportZelle(z.aktion == ResultatAktion::Abgelehnt ? "" : std::to_string(z.neu)));
        vorschau->setItem(row, kHinweis, ImportZelle(z.grund));
    }
    block_->Gefuellt(v.Zusammenfassung(), form_.KannUebernehmen());
    filling_ = false;
}

void CDlgResultateImport::PreviewChanged(int row, int column) {
    // Ignores writes made during FillPreview and any negative row.
    if (filling_ || row < 0) return;
    const size_t i = static_cast<size_t>(row);
    if (column == kAktion) {
        // A check box toggle only updates the summary and the import button through Stand; the
        // table is not rebuilt, so its items stay as they are.
        form_.Bestaetige(i, block_->Vorschau()->item(row, column)->checkState() == Qt::Checked);
        block_->Stand(form_.Vorschau().Zusammenfassung(), form_.KannUebernehmen());
    } else if (column == kLizenz && i < form_.Vorschau().zeilen.size()) {
        const std::optional<int> lizenz =
            ImportZahl(block_->Vorschau()->item(row, column)->text().toStdString());
        // The licence is stored under the row's start number, not its row index; FillPreview then
        // redraws every row from the form.
        form_.SetzeStartnummer(form_.Vorschau().zeilen[i].startnummer, lizenz.value_or(0));
        FillPreview();
    }
}

bool ImportiereResultate(QWidget* owner, CKVDoc& doc, SettingsStore& settings, FileChooser& chooser,
                         UserPrompt& prompt) {
    // Returns whatever FuehreImportAus returns.
    return FuehreImportAus<ResultatImportForm, CDlgResultateImport>(
        owner, doc, settings, chooser, prompt, "Resultate importieren",
        "Resultate: Listen und Tagesdateien (*.csv *.txt *.xlsx)");
}

}  // namespace korvane
