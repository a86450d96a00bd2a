/*
 * Lets the user pick a selection code for printing: there is one radio button for each code from
 * `auswahl::kErste` to `auswahl::kLetzte`, and the button's id is the code. A section combo sits
 * under the single-section choice and is enabled only while that code is chosen. `Code()` and
 * `SektionId()` are read by the caller after the dialog closes.
 */
#include "ui/dialogs/DlgPrintAuswahl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "printing/PrintJob.h"
#include "ui/dialogs/DialogFields.h"

namespace korvane {

CDlgPrintAuswahl::CDlgPrintAuswahl(const CKVDoc& doc, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgPrintAuswahl"));
    setWindowTitle(QStringLiteral("Ranglisten drucken"));

    auto* group = new QGroupBox(QStringLiteral("Was möchten Sie ausdrucken?"), this);
    auto* inner = new QVBoxLayout(group);
    buttons_ = new QButtonGroup(this);
    sektion_ = new QComboBox(group);
    sektion_->setObjectName(QStringLiteral("sektion"));
    for (int code = auswahl::kErste; code <= auswahl::kLetzte; ++code) {
        // The first text has a line break ("\r\n"); a radio button takes "\n".
        QString text = QString::fromUtf8(AuswahlText(code));
        text.remove(QLatin1Char('\r'));
        auto* radio = new QRadioButton(text, group);
        radio->setObjectName(QStringLiteral("auswahl%1").arg(code));
        // With the code as the button's id, `idClicked` hands the code straight to `SetCode`.
        buttons_->addButton(radio, code);
        inner->addWidget(radio);
        if (code == auswahl::kEinzelSektion) inner->addWidget(sektion_);
    }
    buttons_->button(auswahl::kErste)->setChecked(true);
    connect(buttons_, &QButtonGroup::idClicked, this, &CDlgPrintAuswahl::SetCode);

    // The section names in the order the command-line tool picks its default from.
    const std::vector<const _sektion*> sektionen = SektionenNachName(doc);
    for (const _sektion* s : sektionen)
        sektion_->addItem(QString::fromStdString(RecordToUtf8(s->name)), s->id);
    // The combo's signal is connected only after it is filled, so the first section's id is stored
    // here to match the combo's first entry; with no sections, `sektionId_` stays 0.
    if (!sektionen.empty()) sektionId_ = sektionen.front()->id;
    connect(sektion_, &QComboBox::currentIndexChanged, this,
            [this](int index) { sektionId_ = sektion_->itemData(index).toInt(); });
    UpdateSektionEnabled();

    LayOutWithActionAndCancel(this, group, QStringLiteral("Drucken"), QStringLiteral("btnDrucken"));
}

void CDlgPrintAuswahl::SetCode(int code) {
    // Codes outside the range have no button, so they are ignored and `code_` keeps its value.
    if (code < auswahl::kErste || code > auswahl::kLetzte) return;
    code_ = code;
    buttons_->button(code)->setChecked(true);
    UpdateSektionEnabled();
}

void CDlgPrintAuswahl::UpdateSektionEnabled() {
    sektion_->setEnabled(code_ == auswahl::kEinzelSektion);
}

}  // namespace korvane
