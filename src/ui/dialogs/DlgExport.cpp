/*
 * Lets the user pick an export format and its options, and turns the choice into an ExportRequest.
 * Three radio buttons in a QButtonGroup carry the ExportFormat value as their id. The CSV options
 * and the web-page state group are enabled only for their own format, and each click on a format
 * updates this. Request reads only the options of the checked format and leaves the others at
 * ExportRequest's defaults.
 */
#include "ui/dialogs/DlgExport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "export/ExportData.h"
#include "lists/RanglistenZeilen.h"
#include "ui/dialogs/DialogFields.h"

namespace korvane {

CDlgExport::CDlgExport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgExport"));
    setWindowTitle(QStringLiteral("Exportieren"));

    auto* group = new QGroupBox(QStringLiteral("Format"), this);
    auto* inner = new QVBoxLayout(group);
    formats_ = new QButtonGroup(this);
    struct Choice {
        ExportFormat format;
        const char* text;
        const char* name;
    } choices[] = {
        {ExportFormat::Xlsx, "Excel-Arbeitsmappe (.xlsx): alle Ranglisten und die Statistik",
         "formatXlsx"},
        {ExportFormat::Html, "Webseite (.html): alle Ranglisten und die Statistik", "formatHtml"},
        {ExportFormat::Csv, "CSV (.csv) für Tabellenprogramme:", "formatCsv"},
    };
    for (const Choice& c : choices) {
        auto* radio = new QRadioButton(QString::fromUtf8(c.text), group);
        radio->setObjectName(QString::fromUtf8(c.name));
        // The button id is the ExportFormat value, so checkedId() converts straight back in
        // Request and UpdateEnabled.
        formats_->addButton(radio, static_cast<int>(c.format));
        inner->addWidget(radio);
    }
    // With one button checked in the exclusive group, checkedId() always names a format.
    formats_->button(static_cast<int>(ExportFormat::Xlsx))->setChecked(true);

    // The list's key is the item's data; an empty key exports every list into a folder.
    liste_ = new QComboBox(group);
    liste_->setObjectName(QStringLiteral("liste"));
    // One item per ranking list with its ListKey as data, followed by the participants' list and
    // the empty-key item for all lists.
    for (NodeCode code : node::kRanglisten)
        liste_->addItem(QString::fromStdString(NodeTitle(code)),
                        QString::fromStdString(ListKey(code)));
    liste_->addItem(QStringLiteral("Teilnehmerliste (für den Verband)"),
                    QString::fromUtf8(kTeilnehmerlisteKey));
    liste_->addItem(QStringLiteral("Alle Listen in einen Ordner"), QString());
    auto* listeLabel = new QLabel(QStringLiteral("&Liste:"), group);
    listeLabel->setBuddy(liste_);
    auto* row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(listeLabel);
    row->addWidget(liste_, 1);
    inner->addLayout(row);
    dezimalKomma_ = new QCheckBox(
        QStringLiteral("&Dezimalkomma (Tabellenprogramm auf Deutschland oder Österreich "
                       "eingestellt)"),
        group);
    dezimalKomma_->setObjectName(QStringLiteral("dezimalKomma"));
    auto* kommaRow = new QHBoxLayout;
    kommaRow->addSpacing(20);
    kommaRow->addWidget(dezimalKomma_, 1);
    inner->addLayout(kommaRow);

    stand_ = new QGroupBox(QStringLiteral("Stand der Webseite"), this);
    auto* standLayout = new QHBoxLayout(stand_);
    // Only provisorisch_ is kept as a member; Request treats "not provisional" as definitive.
    provisorisch_ = new QRadioButton(QStringLiteral("&provisorisch"), stand_);
    provisorisch_->setObjectName(QStringLiteral("standProvisorisch"));
    auto* definitiv = new QRadioButton(QStringLiteral("d&efinitiv"), stand_);
    definitiv->setObjectName(QStringLiteral("standDefinitiv"));
    provisorisch_->setChecked(true);
    standLayout->addWidget(provisorisch_);
    standLayout->addWidget(definitiv);
    standLayout->addStretch(1);

    // idClicked fires on clicks. The direct call sets the starting state for the Xlsx default,
    // which disables the list, the comma box and the state group.
    connect(formats_, &QButtonGroup::idClicked, this, [this] { UpdateEnabled(); });
    UpdateEnabled();

    auto* box = new QWidget(this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(group);
    boxLayout->addWidget(stand_);
    LayOutWithActionAndCancel(this, box, QStringLiteral("Exportieren..."),
                              QStringLiteral("btnExportieren"));
}

ExportRequest CDlgExport::Request() const {
    ExportRequest r;
    r.format = static_cast<ExportFormat>(formats_->checkedId());
    if (r.format == ExportFormat::Csv) {
        // An empty string here means every list into one folder.
        r.csvList = liste_->currentData().toString().toStdString();
        r.decimalComma = dezimalKomma_->isChecked();
    }
    // stand keeps its default unless the format is HTML and definitive is checked.
    if (r.format == ExportFormat::Html && !provisorisch_->isChecked())
        r.stand = ExportStand::Definitiv;
    return r;
}

void CDlgExport::UpdateEnabled() {
    const bool csv = formats_->checkedId() == static_cast<int>(ExportFormat::Csv);
    liste_->setEnabled(csv);
    dezimalKomma_->setEnabled(csv);
    stand_->setEnabled(formats_->checkedId() == static_cast<int>(ExportFormat::Html));
}

}  // namespace korvane
