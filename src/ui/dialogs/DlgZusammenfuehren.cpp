/*
 * Lets the user decide record by record how another competition file is merged into the open one,
 * then applies the plan. FuehreWettschiessenZusammen loads the chosen file into a separate
 * document, has PlaneZusammenfuehrung build a MergePlan and shows the dialog over it. The dialog
 * edits the choices inside that plan through plan_: Fill rebuilds the whole table from it, and
 * Update refreshes the summary and allows merging only while no record is left undecided.
 */
#include "ui/dialogs/DlgZusammenfuehren.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <vector>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/UserPrompt.h"
#include "files/DocumentFiles.h"
#include "forms/FileChooser.h"
#include "ui/adapters/QtText.h"
#include "ui/dialogs/ImportVorschau.h"
#include "ui/dialogs/ZuordnungTabelle.h"

namespace korvane {

namespace {

// Text for the action column; a value outside the three cases gives an empty string.
const char* AktionText(MergeAktion aktion) {
    switch (aktion) {
        case MergeAktion::Neu:
            return "neu";
        case MergeAktion::Gleich:
            return "gleich";
        case MergeAktion::Abweichend:
            return "abweichend";
    }
    return "";
}

}  // namespace

CDlgZusammenfuehren::CDlgZusammenfuehren(MergePlan& plan, QWidget* owner)
    : QDialog(owner), plan_(plan) {
    setObjectName(QStringLiteral("dlgZusammenfuehren"));
    setWindowTitle(QStringFromProgram("Wettschiessen zusammenführen"));
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringFromProgram("Neue Datensätze werden übernommen. Für abweichende bitte wählen: "
                           "meine Angaben behalten oder die der anderen Datei übernehmen."),
        this));
    table_ = NeueVorschauTabelle(
        QStringLiteral("eintraege"),
        {QStringLiteral("Datensatz"), QStringLiteral("Aktion"),
         QStringFromProgram("Abweichungen (meine / andere)"), QStringLiteral("Wahl")},
        this);
    layout->addWidget(table_, 1);
    summe_ = new QLabel(this);
    summe_->setObjectName(QStringLiteral("zusammenfassung"));
    layout->addWidget(summe_);

    auto* buttons = NeueImportKnoepfe(QStringFromProgram("&Zusammenführen"), this);
    auto* mine =
        buttons->addButton(QStringLiteral("Alle: &meine behalten"), QDialogButtonBox::ActionRole);
    mine->setObjectName(QStringLiteral("btnAlleMeine"));
    auto* theirs = buttons->addButton(QStringFromProgram("Alle: &andere übernehmen"),
                                      QDialogButtonBox::ActionRole);
    theirs->setObjectName(QStringLiteral("btnAlleAndere"));
    // Sets every choice in the plan, then rebuilds the table so each row's combo box shows it.
    connect(mine, &QPushButton::clicked, this, [this] {
        plan_.WaehleAlle(MergeWahl::Meins);
        Fill();
    });
    connect(theirs, &QPushButton::clicked, this, [this] {
        plan_.WaehleAlle(MergeWahl::Ihres);
        Fill();
    });
    // Accept and reject are already connected by NeueImportKnoepfe; the OK button is kept only to
    // be enabled or disabled.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    Fill();
}

void CDlgZusammenfuehren::Fill() {
    // The records to decide stand first, each kind in the file's order.
    std::vector<size_t> order(plan_.eintraege.size());
    // stable_partition keeps the file's order within each group: actions Neu, Abweichend, Gleich,
    // Abweichend give rows in order 1, 3, 0, 2.
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_partition(order.begin(), order.end(), [this](size_t i) {
        return plan_.eintraege[i].aktion == MergeAktion::Abweichend;
    });
    // Rows are overwritten, not recreated; that is why a row without a choice removes any combo
    // box an earlier Fill left in column 3.
    table_->setRowCount(static_cast<int>(order.size()));
    for (size_t r = 0; r < order.size(); ++r) {
        const size_t i = order[r];
        const MergeEintrag& e = plan_.eintraege[i];
        const int row = static_cast<int>(r);
        table_->setItem(row, 0, ImportZelle(e.bezeichnung));
        table_->setItem(row, 1, ImportZelle(AktionText(e.aktion)));
        std::string felder;
        for (const MergeFeld& f : e.felder)
            felder += (felder.empty() ? "" : "; ") + f.feld + ": " + f.meins + " / " + f.ihres;
        table_->setItem(row, 2, ImportZelle(felder));
        if (e.aktion != MergeAktion::Abweichend) {
            table_->removeCellWidget(row, 3);
            table_->setItem(row, 3, ImportZelle(""));
            continue;
        }
        if (e.resultatKonflikt)
            for (int c = 0; c < 3; ++c) table_->item(row, c)->setForeground(Qt::darkRed);
        auto* wahl = new QComboBox(table_);
        wahl->setObjectName(QStringLiteral("wahl%1").arg(row));
        wahl->addItems({QStringLiteral("bitte wählen"), QStringLiteral("meine behalten"),
                        QStringFromProgram("andere übernehmen")});
        // The combo index and the MergeWahl value are taken as the same number in both directions,
        // so the item order has to follow the enum.
        wahl->setCurrentIndex(static_cast<int>(e.wahl));
        // i is the index in the plan, not the row, so the choice reaches the right record after
        // sorting; activated fires on the user's choice and not on setCurrentIndex above.
        connect(wahl, &QComboBox::activated, this, [this, i](int index) {
            plan_.eintraege[i].wahl = static_cast<MergeWahl>(index);
            Update();
        });
        table_->setCellWidget(row, 3, wahl);
    }
    table_->resizeColumnsToContents();
    Update();
}

void CDlgZusammenfuehren::Update() {
    summe_->setText(QStringFromProgram(plan_.Zusammenfassung()));
    // Zusammenführen is enabled only when the plan reports no open record.
    ok_->setEnabled(plan_.Offen() == 0);
}

// False when the file choice is cancelled, the file does not load, the dialog is cancelled or a
// record stays open; true only when applying the plan reports more than zero changes.
bool FuehreWettschiessenZusammen(QWidget* owner, CKVDoc& doc, FileChooser& chooser,
                                 UserPrompt& prompt, const Clock& clock) {
    const std::optional<std::string> path = chooser.ChooseOpen(FileDialogOptions{});
    if (!path) return false;
    // The other file is loaded into its own document; the open one is untouched until the plan is
    // applied.
    CKVDoc other;
    FileContext context{other, prompt, clock};
    if (!LoadFile(context, *path)) return false;
    MergePlan plan = PlaneZusammenfuehrung(doc, other);
    CDlgZusammenfuehren dlg(plan, owner);
    // Open records are checked again, even though OK stays disabled while any remain.
    if (dlg.exec() != QDialog::Accepted || plan.Offen() > 0) return false;
    return WendeZusammenfuehrungAn(doc, other, plan) > 0;
}

}  // namespace korvane
