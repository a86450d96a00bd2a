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

namespace korvane {

namespace {

// The list's first rows shown under the field choices, so the user sees what a column
// holds.
constexpr size_t kBeispielZeilen = 3;

QTableWidgetItem* Item(const std::string& text) {
    auto* item = new QTableWidgetItem(QStringFromProgram(text));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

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
    spalten_ = new QTableWidget(this);
    spalten_->setObjectName(QStringLiteral("spalten"));
    spalten_->setMaximumHeight(170);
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
    const Zuordnung& z = form_.Spalten();
    const Tabelle& liste = form_.Liste();
    const size_t start = z.kopfzeile ? 1 : 0;
    const size_t beispiele =
        std::min(kBeispielZeilen, liste.zeilen.size() - std::min(start, liste.zeilen.size()));
    spalten_->clear();
    spalten_->setColumnCount(static_cast<int>(z.spalten.size()));
    spalten_->setRowCount(static_cast<int>(1 + beispiele));
    QStringList titles;
    for (size_t c = 0; c < z.spalten.size(); ++c) {
        titles << QStringFromProgram(z.SpaltenTitel(c));
        auto* box = new QComboBox(spalten_);
        box->setObjectName(QStringLiteral("feld%1").arg(c));
        for (int f = 0; f < kFeldAnzahl; ++f)
            box->addItem(QStringFromProgram(FeldTitel(static_cast<Feld>(f))));
        box->setCurrentIndex(static_cast<int>(z.spalten[c]));
        connect(box, &QComboBox::activated, this, [this, c](int index) {
            form_.SetzeFeld(c, static_cast<Feld>(index));
            // The field may have left another column: show every choice anew.
            for (size_t k = 0; k < form_.Spalten().spalten.size(); ++k)
                if (auto* b =
                        qobject_cast<QComboBox*>(spalten_->cellWidget(0, static_cast<int>(k))))
                    b->setCurrentIndex(static_cast<int>(form_.Spalten().spalten[k]));
            FillPreview();
        });
        spalten_->setCellWidget(0, static_cast<int>(c), box);
        for (size_t r = 0; r < beispiele; ++r)
            spalten_->setItem(static_cast<int>(r + 1), static_cast<int>(c),
                              Item(Zelle(liste.zeilen[start + r], c)));
    }
    spalten_->setHorizontalHeaderLabels(titles);
    spalten_->resizeColumnsToContents();
}

void CDlgAnmeldungenImport::FillPreview() {
    herkunft_->setText(QStringFromProgram(form_.Herkunft()));
    const AnmeldungenVorschau& v = form_.Vorschau();
    vorschau_->setRowCount(static_cast<int>(v.zeilen.size()));
    for (size_t i = 0; i < v.zeilen.size(); ++i) {
        const AnmeldungZeile& z = v.zeilen[i];
        const int row = static_cast<int>(i);
        vorschau_->setItem(row, 0, Item(std::to_string(z.zeile)));
        vorschau_->setItem(row, 1, Item(AktionText(z.aktion)));
        vorschau_->setItem(row, 2, Item(z.anzeigeName));
        vorschau_->setItem(row, 3, Item(z.grund));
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
