#include "ui/dialogs/DlgResultateImport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "forms/FileChooser.h"
#include "imports/ImportWerte.h"
#include "ui/adapters/QtText.h"
#include "ui/dialogs/ZuordnungTabelle.h"

namespace korvane {

namespace {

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
        programm_->addItem(QStringLiteral("alle Programme"), -1);
        for (const auto& [feuerart, schuesse] : form_.Tag().programme)
            programm_->addItem(
                QStringFromProgram(Format("Feuerart %d (%d Wertungsschüsse)", feuerart, schuesse)),
                feuerart);
        label->setBuddy(programm_);
        row->addWidget(label);
        row->addWidget(programm_, 1);
        layout->addLayout(row);
        connect(programm_, &QComboBox::currentIndexChanged, this, [this](int index) {
            form_.WaehleProgramm(programm_->itemData(index).toInt());
            FillPreview();
        });
        auto* regeln = new QLabel(this);
        regeln->setObjectName(QStringLiteral("regeln"));
        regeln->setText(QStringFromProgram(TagRegelnText(form_.Tag())));
        layout->addWidget(regeln);
    } else {
        layout->addWidget(new QLabel(QStringLiteral("Spalten der Liste und ihre Felder:"), this));
        spalten_ = new CZuordnungTabelle(
            [this](size_t spalte, Feld feld) {
                form_.SetzeFeld(spalte, feld);
                spalten_->Show(form_.Spalten());
                FillPreview();
            },
            this);
        spalten_->Fill(form_.Liste(), form_.Spalten());
        layout->addWidget(spalten_);
    }

    layout->addWidget(new QLabel(
        QStringFromProgram("&Vorschau, Konflikte zuerst (noch nichts übernommen):"), this));
    vorschau_ = new QTableWidget(this);
    vorschau_->setObjectName(QStringLiteral("vorschau"));
    vorschau_->setColumnCount(kColumns);
    vorschau_->setHorizontalHeaderLabels({QStringLiteral("Herkunft"), QStringLiteral("Aktion"),
                                          QStringLiteral("Schütze"), QStringLiteral("Lizenz"),
                                          QStringLiteral("bisher"), QStringLiteral("neu"),
                                          QStringLiteral("Hinweis")});
    vorschau_->horizontalHeader()->setStretchLastSection(true);
    vorschau_->verticalHeader()->hide();
    connect(vorschau_, &QTableWidget::cellChanged, this, &CDlgResultateImport::PreviewChanged);
    layout->addWidget(vorschau_, 1);

    summe_ = new QLabel(this);
    summe_->setObjectName(QStringLiteral("zusammenfassung"));
    layout->addWidget(summe_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* alle = buttons->addButton(QStringLiteral("&Alle Konflikte übernehmen"),
                                    QDialogButtonBox::ActionRole);
    alle->setObjectName(QStringLiteral("btnAlleKonflikte"));
    connect(alle, &QPushButton::clicked, this, [this] {
        form_.BestaetigeAlle();
        FillPreview();
    });
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("btnOk"));
    ok_->setText(QStringLiteral("&Importieren"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    FillPreview();
}

void CDlgResultateImport::FillPreview() {
    filling_ = true;
    herkunft_->setText(QStringFromProgram(form_.Herkunft()));
    const ResultateVorschau& v = form_.Vorschau();
    vorschau_->setRowCount(static_cast<int>(v.zeilen.size()));
    for (size_t i = 0; i < v.zeilen.size(); ++i) {
        const ResultatZeile& z = v.zeilen[i];
        const int row = static_cast<int>(i);
        const bool known = z.schuetze != 0;
        vorschau_->setItem(row, kHerkunft, ImportZelle(z.herkunft));
        QTableWidgetItem* aktion = ImportZelle(ResultatAktionText(z.aktion));
        if (z.aktion == ResultatAktion::Konflikt) {
            aktion->setText(QStringLiteral("Konflikt: übernehmen"));
            aktion->setFlags(aktion->flags() | Qt::ItemIsUserCheckable);
            aktion->setCheckState(z.bestaetigt ? Qt::Checked : Qt::Unchecked);
            aktion->setForeground(Qt::darkRed);
        }
        vorschau_->setItem(row, kAktion, aktion);
        vorschau_->setItem(row, kSchuetze, ImportZelle(z.anzeigeName));
        QTableWidgetItem* lizenz = ImportZelle("");
        // A day file's start number without a shooter takes a licence typed here.
        if (form_.IstTag() && z.aktion == ResultatAktion::Unbekannt)
            lizenz->setFlags(lizenz->flags() | Qt::ItemIsEditable);
        vorschau_->setItem(row, kLizenz, lizenz);
        vorschau_->setItem(row, kAlt, ImportZelle(known ? std::to_string(z.alt) : ""));
        vorschau_->setItem(
            row, kNeu,
            ImportZelle(z.aktion == ResultatAktion::Abgelehnt ? "" : std::to_string(z.neu)));
        vorschau_->setItem(row, kHinweis, ImportZelle(z.grund));
    }
    vorschau_->resizeColumnsToContents();
    summe_->setText(QStringFromProgram(v.Zusammenfassung()));
    ok_->setEnabled(form_.KannUebernehmen());
    filling_ = false;
}

void CDlgResultateImport::PreviewChanged(int row, int column) {
    if (filling_ || row < 0) return;
    const size_t i = static_cast<size_t>(row);
    if (column == kAktion) {
        form_.Bestaetige(i, vorschau_->item(row, column)->checkState() == Qt::Checked);
        ok_->setEnabled(form_.KannUebernehmen());
        summe_->setText(QStringFromProgram(form_.Vorschau().Zusammenfassung()));
    } else if (column == kLizenz && i < form_.Vorschau().zeilen.size()) {
        const std::optional<int> lizenz =
            ImportZahl(vorschau_->item(row, column)->text().toStdString());
        form_.SetzeStartnummer(form_.Vorschau().zeilen[i].startnummer, lizenz.value_or(0));
        FillPreview();
    }
}

bool ImportiereResultate(QWidget* owner, CKVDoc& doc, SettingsStore& settings, FileChooser& chooser,
                         UserPrompt& prompt) {
    FileDialogOptions options;
    options.filterText = "Resultate: Listen und Tagesdateien (*.csv *.txt *.xlsx)";
    options.pattern = "*.csv *.txt *.xlsx";
    options.defaultExtension.clear();
    const std::optional<std::string> path = chooser.ChooseOpen(options);
    if (!path) return false;
    ResultatImportForm form(doc, settings);
    if (!form.Oeffnen(*path)) {
        prompt.Tell("Resultate importieren", form.Fehler(), PromptIcon::Exclamation);
        return false;
    }
    CDlgResultateImport dlg(form, owner);
    if (dlg.exec() != QDialog::Accepted || !form.KannUebernehmen()) return false;
    return form.Uebernehmen(doc) > 0;
}

}  // namespace korvane
