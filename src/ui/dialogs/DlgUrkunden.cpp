/*
 * Collects the choices for printing certificates into form_.wahl and records which action the user
 * picked. The constructor builds the title field, three radio buttons for whom with a spin box and
 * a section list, two format radio buttons, a summary and the action buttons, and presets them
 * from form_.wahl. Every later change calls Update, which copies all widget values back into
 * form_.wahl, enables only the control of the chosen set, refreshes the summary and enables the
 * action buttons only when the form can print. After exec() returns Accepted the caller reads
 * Wahl() and Aktion().
 */
#include "ui/dialogs/DlgUrkunden.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "printing/PrintJob.h"

namespace korvane {

namespace {

// The group id is the enum value as int, so checkedId() in Update converts straight back to
// UrkundenSatz or UrkundenFormat.
QRadioButton* Radio(const char* text, const char* name, QButtonGroup* group, int id,
                    QWidget* parent) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
    radio->setObjectName(QString::fromUtf8(name));
    group->addButton(radio, id);
    return radio;
}

}  // namespace

CDlgUrkunden::CDlgUrkunden(const CKVDoc& doc, const Rankings& rankings, const std::string& titel,
                           QWidget* parent)
    : QDialog(parent), form_(doc, rankings) {
    setObjectName(QStringLiteral("dlgUrkunden"));
    setWindowTitle(QStringLiteral("Urkunden drucken"));

    auto* titelZeile = new QHBoxLayout;
    auto* titelLabel = new QLabel(QString::fromUtf8(UrkundenForm::kTitel), this);
    titel_ = new QLineEdit(QString::fromStdString(titel), this);
    titel_->setObjectName(QStringLiteral("titel"));
    titelLabel->setBuddy(titel_);
    titelZeile->addWidget(titelLabel);
    titelZeile->addWidget(titel_, 1);

    auto* wer = new QGroupBox(QStringLiteral("Für wen?"), this);
    auto* werLayout = new QGridLayout(wer);
    satz_ = new QButtonGroup(this);
    // Spans both columns because this choice has no extra field beside it.
    werLayout->addWidget(
        Radio(UrkundenForm::kAlle, "satzAlle", satz_, static_cast<int>(UrkundenSatz::Alle), wer), 0,
        0, 1, 2);
    werLayout->addWidget(Radio(UrkundenForm::kErste, "satzErste", satz_,
                               static_cast<int>(UrkundenSatz::ErsteJeKurs), wer),
                         1, 0);
    erste_ = new QSpinBox(wer);
    erste_->setObjectName(QStringLiteral("erste"));
    erste_->setRange(UrkundenForm::kErsteMin, UrkundenForm::kErsteMax);
    // A preset outside the range is clamped by the spin box.
    erste_->setValue(form_.wahl.erste);
    werLayout->addWidget(erste_, 1, 1);
    werLayout->addWidget(Radio(UrkundenForm::kSektion, "satzSektion", satz_,
                               static_cast<int>(UrkundenSatz::Sektion), wer),
                         2, 0);
    sektion_ = new QComboBox(wer);
    sektion_->setObjectName(QStringLiteral("sektion"));
    // Sections by name; each item's data is the section id that Update reads back.
    for (const _sektion* s : SektionenNachName(doc))
        sektion_->addItem(QString::fromStdString(RecordToUtf8(s->name)), s->id);
    werLayout->addWidget(sektion_, 2, 1);
    // The preset is checked by id; QButtonGroup::button returns null for an id not added above.
    satz_->button(static_cast<int>(form_.wahl.satz))->setChecked(true);

    auto* format = new QGroupBox(QStringLiteral("Format"), this);
    auto* formatLayout = new QVBoxLayout(format);
    format_ = new QButtonGroup(this);
    formatLayout->addWidget(Radio(UrkundenForm::kA4, "formatA4", format_,
                                  static_cast<int>(UrkundenFormat::A4), format));
    formatLayout->addWidget(Radio(UrkundenForm::kA5, "formatA5", format_,
                                  static_cast<int>(UrkundenFormat::A5), format));
    format_->button(static_cast<int>(form_.wahl.format))->setChecked(true);

    zusammenfassung_ = new QLabel(this);
    zusammenfassung_->setObjectName(QStringLiteral("zusammenfassung"));

    buttons_ = new QDialogButtonBox(this);
    // Each action button stores its action and accepts; Abbrechen only rejects, leaving aktion_ at
    // Drucken.
    auto add = [&](const char* text, const char* name, UrkundenAktion aktion) {
        QPushButton* b = buttons_->addButton(QString::fromUtf8(text), QDialogButtonBox::ActionRole);
        b->setObjectName(QString::fromUtf8(name));
        connect(b, &QPushButton::clicked, this, [this, aktion] {
            aktion_ = aktion;
            accept();
        });
        return b;
    };
    add("Drucken...", "btnDrucken", UrkundenAktion::Drucken)->setDefault(true);
    add("Seitenansicht...", "btnSeitenansicht", UrkundenAktion::Seitenansicht);
    add("Als PDF...", "btnPdf", UrkundenAktion::Pdf);
    QPushButton* abbrechen =
        buttons_->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titelZeile);
    layout->addWidget(wer);
    layout->addWidget(format);
    layout->addWidget(zusammenfassung_);
    layout->addWidget(buttons_);

    // Connected only after every widget exists and is preset, so the signals sent while filling do
    // not reach Update before zusammenfassung_ and buttons_ are made. The call to Update below
    // then brings form and widgets into line once.
    connect(satz_, &QButtonGroup::idClicked, this, &CDlgUrkunden::Update);
    connect(format_, &QButtonGroup::idClicked, this, &CDlgUrkunden::Update);
    connect(erste_, &QSpinBox::valueChanged, this, &CDlgUrkunden::Update);
    connect(sektion_, &QComboBox::currentIndexChanged, this, &CDlgUrkunden::Update);
    connect(titel_, &QLineEdit::textChanged, this, &CDlgUrkunden::Update);
    Update();
}

void CDlgUrkunden::Update() {
    form_.wahl.satz = static_cast<UrkundenSatz>(satz_->checkedId());
    form_.wahl.format = static_cast<UrkundenFormat>(format_->checkedId());
    form_.wahl.erste = erste_->value();
    // With no sections the list is empty, and the invalid QVariant gives 0.
    form_.wahl.sektionId = sektion_->currentData().toInt();
    form_.wahl.titel = titel_->text().trimmed().toStdString();
    // Only the field that belongs to the chosen set can be edited.
    erste_->setEnabled(form_.wahl.satz == UrkundenSatz::ErsteJeKurs);
    sektion_->setEnabled(form_.wahl.satz == UrkundenSatz::Sektion);
    zusammenfassung_->setText(QString::fromStdString(form_.Zusammenfassung()));
    // Printing nothing is not offered.
    const bool drucken = form_.CanPrint();
    // Only the action buttons are switched; Abbrechen stays usable when nothing can be printed.
    for (QAbstractButton* b : buttons_->buttons())
        if (buttons_->buttonRole(b) == QDialogButtonBox::ActionRole) b->setEnabled(drucken);
}

}  // namespace korvane
