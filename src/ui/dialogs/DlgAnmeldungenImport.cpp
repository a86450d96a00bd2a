#include "ui/dialogs/DlgAnmeldungenImport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/KVDoc.h"
#include "core/UserPrompt.h"
#include "forms/FileChooser.h"
#include "ui/adapters/QtText.h"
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
    if (form_.Datei().IstMappe()) {
        auto* label = new QLabel(QStringFromProgram("&Blatt:"), this);
        blatt_ = new QComboBox(this);
        blatt_->setObjectName(QStringLiteral("blatt"));
        for (const std::string& name : form_.Datei().Blaetter())
            blatt_->addItem(QStringFromProgram(name));
        blatt_->setCurrentIndex(static_cast<int>(form_.Blatt()));
        label->setBuddy(blatt_);
        top->addWidget(label);
        top->addWidget(blatt_);
        connect(blatt_, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0 && form_.WaehleBlatt(static_cast<size_t>(index))) FillColumns();
            FillPreview();
        });
    }
    layout->addLayout(top);

    auto* spaltenLabel =
        new QLabel(QStringFromProgram("&Spalten der Liste und ihre Felder:"), this);
    layout->addWidget(spaltenLabel);
    spalten_ = new CZuordnungTabelle(
        [this](size_t spalte, Feld feld) {
            form_.SetzeFeld(spalte, feld);
            spalten_->Show(form_.Spalten());
            FillPreview();
        },
        this);
    spaltenLabel->setBuddy(spalten_);
    layout->addWidget(spalten_);

    layout->addWidget(new QLabel(QStringFromProgram("&Vorschau (noch nichts übernommen):"), this));
    vorschau_ = new QTableWidget(this);
    vorschau_->setObjectName(QStringLiteral("vorschau"));
    vorschau_->setColumnCount(4);
    vorschau_->setHorizontalHeaderLabels({QStringLiteral("Zeile"), QStringLiteral("Aktion"),
                                          QStringLiteral("Schütze"),
                                          QStringFromProgram("Grund / Änderungen")});
    vorschau_->horizontalHeader()->setStretchLastSection(true);
    vorschau_->verticalHeader()->hide();
    vorschau_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(vorschau_, 1);

    summe_ = new QLabel(this);
    summe_->setObjectName(QStringLiteral("zusammenfassung"));
    layout->addWidget(summe_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("btnOk"));
    ok_->setText(QStringLiteral("&Importieren"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    FillColumns();
    FillPreview();
}

void CDlgAnmeldungenImport::FillColumns() {
    spalten_->Fill(form_.Liste(), form_.Spalten());
}

void CDlgAnmeldungenImport::FillPreview() {
    herkunft_->setText(QStringFromProgram(form_.Herkunft()));
    const AnmeldungenVorschau& v = form_.Vorschau();
    vorschau_->setRowCount(static_cast<int>(v.zeilen.size()));
    for (size_t i = 0; i < v.zeilen.size(); ++i) {
        const AnmeldungZeile& z = v.zeilen[i];
        const int row = static_cast<int>(i);
        vorschau_->setItem(row, 0, ImportZelle(std::to_string(z.zeile)));
        vorschau_->setItem(row, 1, ImportZelle(AktionText(z.aktion)));
        vorschau_->setItem(row, 2, ImportZelle(z.anzeigeName));
        vorschau_->setItem(row, 3, ImportZelle(z.grund));
        if (z.aktion == AnmeldungAktion::Abgelehnt)
            for (int c = 0; c < 4; ++c) vorschau_->item(row, c)->setForeground(Qt::darkRed);
    }
    vorschau_->resizeColumnsToContents();
    summe_->setText(QStringFromProgram(v.Zusammenfassung()));
    ok_->setEnabled(form_.KannUebernehmen());
}

bool ImportiereAnmeldungen(QWidget* owner, CKVDoc& doc, SettingsStore& settings,
                           FileChooser& chooser, UserPrompt& prompt) {
    FileDialogOptions options;
    options.filterText = "Anmeldelisten (*.csv *.txt *.xlsx)";
    options.pattern = "*.csv *.txt *.xlsx";
    options.defaultExtension.clear();
    const std::optional<std::string> path = chooser.ChooseOpen(options);
    if (!path) return false;
    AnmeldungenForm form(doc, settings);
    if (!form.Oeffnen(*path)) {
        prompt.Tell("Anmeldungen importieren", form.Fehler(), PromptIcon::Exclamation);
        return false;
    }
    CDlgAnmeldungenImport dlg(form, owner);
    if (dlg.exec() != QDialog::Accepted || !form.KannUebernehmen()) return false;
    return form.Uebernehmen(doc) > 0;
}

}  // namespace korvane
