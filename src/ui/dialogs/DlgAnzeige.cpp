/*
 * Builds the settings box for showing ranking lists on a screen and reads the choices back. The
 * constructor fills a screen combo, a page-change interval, one checkbox per ranking list and a
 * section combo, each preset from the settings store. Einstellungen and Screen read the widgets
 * for the caller, and accept writes the same values back to the settings before closing. The list
 * checkboxes map to bits of one integer by their position in node::kRanglisten, so the order of
 * that array ties the stored bits to the lists.
 */
#include "ui/dialogs/DlgAnzeige.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Collation.h"
#include "core/KVDoc.h"
#include "core/SettingsKeys.h"
#include "ui/adapters/QtText.h"

namespace korvane {

CDlgAnzeige::CDlgAnzeige(const CKVDoc& doc, SettingsStore& settings, QWidget* owner)
    : QDialog(owner), settings_(settings) {
    setObjectName(QStringLiteral("dlgAnzeige"));
    setWindowTitle(QStringLiteral("Ranglisten anzeigen"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    // A screen other than the window's comes first: that is the projector.
    screen_ = new QComboBox(this);
    screen_->setObjectName(QStringLiteral("bildschirm"));
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without an owner the primary screen counts as the window's own.
    QScreen* own = owner ? owner->screen() : QGuiApplication::primaryScreen();
    for (int i = 0; i < screens.size(); ++i) {
        QScreen* s = screens[i];
        const QString text = QStringLiteral("%1: %2 (%3 × %4)%5")
                                 .arg(i + 1)
                                 .arg(s->name())
                                 .arg(s->geometry().width())
                                 .arg(s->geometry().height())
                                 .arg(s == own ? QStringLiteral(", dieses Fenster") : QString());
        // The item data is the index into QGuiApplication::screens(), which Screen() looks up
        // again later.
        screen_->addItem(text, i);
    }
    // Picks the first screen that is not the window's own. With a single screen nothing is set
    // here, and the combo keeps its first item.
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i] != own) {
            screen_->setCurrentIndex(i);
            break;
        }
    form->addRow(QStringLiteral("&Bildschirm:"), screen_);

    sekunden_ = new QSpinBox(this);
    sekunden_->setObjectName(QStringLiteral("sekunden"));
    // A stored value outside 3..600 is clamped by the spin box.
    sekunden_->setRange(3, 600);
    sekunden_->setSuffix(QStringLiteral(" s"));
    sekunden_->setValue(settings::kAnzeigeSekunden.Read(settings));
    form->addRow(QStringLiteral("&Seitenwechsel alle:"), sekunden_);

    auto* box = new QGroupBox(QStringLiteral("Ranglisten"), this);
    auto* boxLayout = new QVBoxLayout(box);
    // Bit n of the stored value is the n-th list of node::kRanglisten. For example, 5 (binary 101)
    // checks the first and third lists.
    const int bits = settings::kAnzeigeListen.Read(settings);
    int bit = 0;
    for (NodeCode code : node::kRanglisten) {
        auto* check = new QCheckBox(QStringFromProgram(NodeTitle(code)), box);
        check->setObjectName(QStringLiteral("liste%1").arg(code));
        check->setChecked(bits & (1 << bit++));
        boxLayout->addWidget(check);
        listen_.push_back(check);
    }
    layout->addWidget(box);

    sektion_ = new QComboBox(this);
    sektion_->setObjectName(QStringLiteral("sektion"));
    // Data 0 is "(keine)"; it stays selected unless a section's id equals the stored value.
    sektion_->addItem(QStringLiteral("(keine)"), 0);
    std::vector<const _sektion*> sektionen;
    for (const auto& s : doc.Sektionen()) sektionen.push_back(s.get());
    // stable_sort keeps the document's order among names that CollatesBefore treats as equal.
    std::stable_sort(sektionen.begin(), sektionen.end(), [](const _sektion* a, const _sektion* b) {
        return CollatesBefore(a->name, b->name);
    });
    const int gewaehlt = settings::kAnzeigeSektion.Read(settings);
    for (const _sektion* s : sektionen) {
        sektion_->addItem(QStringFromRecord(s->name), s->id);
        // count() - 1 is the index of the item just added.
        if (s->id == gewaehlt) sektion_->setCurrentIndex(sektion_->count() - 1);
    }
    auto* sektionForm = new QFormLayout;
    sektionForm->addRow(QStringLiteral("Dazu die Liste der Se&ktion:"), sektion_);
    layout->addLayout(sektionForm);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Anzeigen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Rebuilds the list bitmask in the same bit order the constructor read. It pairs the mask with the
// section id from the combo data (0 for "(keine)") and the seconds.
AnzeigeEinstellungen CDlgAnzeige::Einstellungen() const {
    int bits = 0;
    for (size_t i = 0; i < listen_.size(); ++i)
        if (listen_[i]->isChecked()) bits |= 1 << i;
    return {AnzeigeListen(bits, sektion_->currentData().toInt()), sekunden_->value()};
}

// Maps the stored index back into the current screen list. It returns null when that index no
// longer exists, for example after a screen was unplugged.
QScreen* CDlgAnzeige::Screen() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int i = screen_->currentData().toInt();
    return i >= 0 && i < screens.size() ? screens[i] : nullptr;
}

// Stores the same bitmask, interval and section id that Einstellungen returns, so the next dialog
// opens with them. Cancelling stores nothing.
void CDlgAnzeige::accept() {
    int bits = 0;
    for (size_t i = 0; i < listen_.size(); ++i)
        if (listen_[i]->isChecked()) bits |= 1 << i;
    settings::kAnzeigeListen.Write(settings_, bits);
    settings::kAnzeigeSekunden.Write(settings_, sekunden_->value());
    settings::kAnzeigeSektion.Write(settings_, sektion_->currentData().toInt());
    QDialog::accept();
}

}  // namespace korvane
