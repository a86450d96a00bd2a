/*
 * Supplies the shared parts of import dialogs: a preview table, an OK and Abbrechen button box
 * wired to the dialog, and CImportVorschau, a widget stacking a title, the preview, a summary and
 * those buttons. A caller may put a column-mapping table on top with ZeigeZuordnung, calls
 * Gefuellt after filling the preview, and Stand when only the summary and the state of OK change.
 */
#include "ui/dialogs/ImportVorschau.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/adapters/QtText.h"
#include "ui/dialogs/ZuordnungTabelle.h"

namespace korvane {

// One column per header text; the last column stretches, row numbers are hidden and clicks select
// whole rows.
QTableWidget* NeueVorschauTabelle(const QString& objectName, const QStringList& spalten,
                                  QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(objectName);
    table->setColumnCount(static_cast<int>(spalten.size()));
    table->setHorizontalHeaderLabels(spalten);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    return table;
}

// Accept and reject go to the given dialog, so the box works in whichever layout it is placed.
QDialogButtonBox* NeueImportKnoepfe(const QString& ok, QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* button = buttons->button(QDialogButtonBox::Ok);
    button->setObjectName(QStringLiteral("btnOk"));
    button->setText(ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The buttons are wired to dialog, the widget's parent, not to this widget.
CImportVorschau::CImportVorschau(const QString& titel, const QStringList& spalten, QDialog* dialog)
    : QWidget(dialog) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(titel, this);
    layout_->addWidget(label);
    vorschau_ = NeueVorschauTabelle(QStringLiteral("vorschau"), spalten, this);
    label->setBuddy(vorschau_);
    layout_->addWidget(vorschau_, 1);

    summe_ = new QLabel(this);
    summe_->setObjectName(QStringLiteral("zusammenfassung"));
    layout_->addWidget(summe_);

    knoepfe_ = NeueImportKnoepfe(QStringLiteral("&Importieren"), dialog);
    ok_ = knoepfe_->button(QDialogButtonBox::Ok);
    layout_->addWidget(knoepfe_);
}

void CImportVorschau::ZeigeZuordnung(const Tabelle& liste, const Zuordnung& zuordnung,
                                     std::function<const Zuordnung&(size_t, Feld)> gewaehlt) {
    auto* label = new QLabel(QStringFromProgram("&Spalten der Liste und ihre Felder:"), this);
    // When a column's field is chosen, the table shows the mapping that gewaehlt returns; spalten_
    // is read when the callback runs, after the assignment here.
    spalten_ = new CZuordnungTabelle(
        [this, gewaehlt = std::move(gewaehlt)](size_t spalte, Feld feld) {
            spalten_->Show(gewaehlt(spalte, feld));
        },
        this);
    label->setBuddy(spalten_);
    // Label and table go above the title, so the mapping comes before the preview.
    layout_->insertWidget(0, label);
    layout_->insertWidget(1, spalten_);
    FuelleZuordnung(liste, zuordnung);
}

void CImportVorschau::FuelleZuordnung(const Tabelle& liste, const Zuordnung& zuordnung) {
    // Does nothing until ZeigeZuordnung has made the mapping table.
    if (spalten_) spalten_->Fill(liste, zuordnung);
}

void CImportVorschau::Gefuellt(const std::string& zusammenfassung, bool kannUebernehmen) {
    // Columns are fitted once after filling; Stand alone leaves their widths as they are.
    vorschau_->resizeColumnsToContents();
    Stand(zusammenfassung, kannUebernehmen);
}

void CImportVorschau::Stand(const std::string& zusammenfassung, bool kannUebernehmen) {
    summe_->setText(QStringFromProgram(zusammenfassung));
    ok_->setEnabled(kannUebernehmen);
}

}  // namespace korvane
