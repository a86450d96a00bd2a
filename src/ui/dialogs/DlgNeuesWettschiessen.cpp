/*
 * A three-page wizard that fills a `NeuesWettschiessenForm` and finishes by calling the save
 * action. Fields of the first page are filled from the form when the page is built and written
 * back in `validateCurrentPage` when the user goes on; a failed check keeps the page. The
 * master-data page shows the club file's state on each visit, and its download action sets
 * `vereineNeu_`. The sections page rebuilds its list on each visit, rereading the clubs only after
 * a download or a change of district. Its ticks go back into `form_.gewaehlt` on "Zurück" and
 * before the save, and the wizard stays open unless the save action returns true.
 */
#include "ui/dialogs/DlgNeuesWettschiessen.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/District.h"
#include "core/Text.h"
#include "forms/EventDatenForm.h"
#include "ui/adapters/QtText.h"
#include "ui/dialogs/DialogFields.h"

namespace korvane {

namespace {
// One object name per award field, used with the same index `i` as `kranz_` and `form_.kranz`.
constexpr std::array<const char*, NeuesWettschiessenForm::kKranzCount> kKranzNames = {
    "kurs1", "kurs2", "kurs3", "kurs4", "kurs5", "kurs6", "u15"};
}  // namespace

CDlgNeuesWettschiessen::CDlgNeuesWettschiessen(NeuesWettschiessenForm& form, UserPrompt& prompt,
                                               std::string vereineDatei,
                                               NeuesWettschiessenAktionen aktionen, QWidget* parent)
    : QWizard(parent),
      form_(form),
      prompt_(prompt),
      vereineDatei_(std::move(vereineDatei)),
      aktionen_(std::move(aktionen)) {
    setObjectName(QStringLiteral("neuesWettschiessen"));
    setProperty("helpAnchor", QStringLiteral("neues-wettschiessen"));
    setWindowTitle(QStringFromProgram("Neues Wettschiessen"));
    // The same look on every desktop; the pages carry their own headings.
    setWizardStyle(QWizard::ClassicStyle);
    // The first page has no page before it, so its back button is hidden.
    setOption(QWizard::NoBackButtonOnStartPage);
    // The last step asks for the file name and saves.
    setButtonText(QWizard::FinishButton, QStringFromProgram("&Speichern..."));
    // The pages get the `Seite` values as ids, so `currentId()` and the ids passed to
    // `initializePage` and `cleanupPage` can be compared with them; `QWizard` goes through them in
    // ascending order.
    setPage(kDurchfuehrung, MakeDurchfuehrung());
    setPage(kStammdaten, MakeStammdaten());
    setPage(kSektionen, MakeSektionen());
    resize(560, 460);
}

QWizardPage* CDlgNeuesWettschiessen::MakeDurchfuehrung() {
    auto* page = new QWizardPage(this);
    page->setObjectName(QStringLiteral("seiteDurchfuehrung"));
    page->setTitle(QStringFromProgram("Durchführung"));
    page->setSubTitle(QStringFromProgram(
        "Wo, von wem und wann wird das Wettschiessen durchgeführt? Die Kranzlimiten sind mit "
        "den üblichen Werten des Verbands vorgeschlagen."));

    bezirk_ = new QComboBox(page);
    bezirk_->setObjectName(QStringLiteral("bezirk"));
    // The combo's index is the form's `bezirk` plus one, so its first entry stands for `bezirk`
    // -1, the case that `validateCurrentPage` sends the focus back to.
    for (const std::string& e : EventDatenForm::BezirkEntries())
        bezirk_->addItem(QStringFromProgram(e));
    verein_ = new QLineEdit(page);
    verein_->setObjectName(QStringLiteral("verein"));
    LimitTextLength(verein_);
    datum_ = new QLineEdit(page);
    datum_->setObjectName(QStringLiteral("datum"));
    datum_->setPlaceholderText(QStringFromProgram("z. B. Samstag, 13. Juni"));
    LimitTextLength(datum_);
    jahr_ = new QLineEdit(page);
    jahr_->setObjectName(QStringLiteral("jahr"));
    jahr_->setMaximumWidth(80);
    MakeDigitsOnly(jahr_);

    auto* layout = new QVBoxLayout(page);
    auto* top = new QGridLayout;
    layout->addLayout(top);
    FieldRows rows(top);
    rows.Add("&Bezirksschützenverband", bezirk_);
    rows.Add("Durchführender &Verein", verein_);
    rows.Add("&Datum", datum_);
    rows.Add("&Jahr", jahr_);

    auto* box = new QGroupBox(QStringFromProgram("Kranzlimiten (Punkte für den Kranz)"), page);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < NeuesWettschiessenForm::kKranzCount; ++i) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(kKranzNames[i]));
        edit->setMaximumWidth(60);
        MakeDigitsOnly(edit);
        auto* label = new QLabel(QStringFromProgram(NeuesWettschiessenForm::kKranzNamen[i]), box);
        label->setBuddy(edit);
        // The award fields fill columns of four rows, each as a label and field pair: `i` = 5
        // lands in row 1, columns 2 and 3, so seven fields fill columns 0 to 3.
        grid->addWidget(label, i % 4, (i / 4) * 2);
        grid->addWidget(edit, i % 4, (i / 4) * 2 + 1);
        kranz_[i] = edit;
    }
    // Stretching the empty fifth column keeps the pairs packed to the left.
    grid->setColumnStretch(4, 1);

    layout->addWidget(box);
    layout->addStretch();

    // The form's values of a new competition.
    bezirk_->setCurrentIndex(form_.bezirk + 1);
    verein_->setText(QStringFromRecord(form_.verein));
    datum_->setText(QStringFromRecord(form_.datum));
    jahr_->setText(QString::number(form_.jahr));
    for (int i = 0; i < NeuesWettschiessenForm::kKranzCount; ++i)
        kranz_[i]->setText(QString::number(form_.kranz[i]));
    return page;
}

QWizardPage* CDlgNeuesWettschiessen::MakeStammdaten() {
    auto* page = new QWizardPage(this);
    page->setObjectName(QStringLiteral("seiteStammdaten"));
    page->setTitle(QStringFromProgram("Stammdaten"));
    page->setSubTitle(QStringFromProgram(
        "Die Vereins- und Schützendaten des Verbands liefern die Sektionen des Bezirks; mit "
        "ihnen füllt das Programm später einen Schützen über seine Lizenznummer aus."));
    stand_ = new QLabel(page);
    stand_->setObjectName(QStringLiteral("stammdatenStand"));
    stand_->setWordWrap(true);
    auto* laden = new QPushButton(QStringFromProgram("Jetzt &herunterladen"), page);
    laden->setObjectName(QStringLiteral("btnHerunterladen"));
    // Return goes on to the next page, whichever button has the focus.
    laden->setAutoDefault(false);
    connect(laden, &QPushButton::clicked, this, [this] {
        // `vereineNeu_` is set only when a download action exists and reports success. The status
        // text is refreshed either way, so a failed download still shows the file's current state.
        if (aktionen_.herunterladen && aktionen_.herunterladen()) vereineNeu_ = true;
        ShowStammdatenStand();
    });
    auto* hint = new QLabel(
        QStringFromProgram("Ohne Internet geht es auch: Mit «Weiter» nehmen Sie die vorhandenen "
                           "Daten, oder Sie erfassen die Sektionen später von Hand."),
        page);
    hint->setWordWrap(true);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(laden);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(stand_);
    layout->addLayout(buttonRow);
    layout->addWidget(hint);
    layout->addStretch();
    return page;
}

QWizardPage* CDlgNeuesWettschiessen::MakeSektionen() {
    auto* page = new QWizardPage(this);
    page->setObjectName(QStringLiteral("seiteSektionen"));
    page->setTitle(QStringFromProgram("Sektionen"));
    page->setSubTitle(QStringFromProgram(
        "Welche Vereine nehmen teil? Mit «Speichern...» wählen Sie den Dateinamen; das "
        "Wettschiessen wird gespeichert und ist bereit für die Erfassung."));
    sektionenText_ = new QLabel(page);
    sektionenText_->setObjectName(QStringLiteral("sektionenText"));
    sektionenText_->setWordWrap(true);
    sektionen_ = new QListWidget(page);
    sektionen_->setObjectName(QStringLiteral("sektionen"));
    auto* alle = new QPushButton(QStringFromProgram("&Alle"), page);
    alle->setObjectName(QStringLiteral("btnAlle"));
    auto* keine = new QPushButton(QStringFromProgram("&Keine"), page);
    keine->setObjectName(QStringLiteral("btnKeine"));
    alle->setAutoDefault(false);
    keine->setAutoDefault(false);
    // Both buttons share this lambda; it reads `sektionen_` at click time, so it acts on whatever
    // list the last visit built.
    const auto checkAll = [this](Qt::CheckState state) {
        for (int i = 0; i < sektionen_->count(); ++i) sektionen_->item(i)->setCheckState(state);
    };
    connect(alle, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
    connect(keine, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(alle);
    buttons->addWidget(keine);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sektionenText_);
    layout->addWidget(sektionen_, 1);
    layout->addLayout(buttons);
    return page;
}

void CDlgNeuesWettschiessen::initializePage(int id) {
    QWizard::initializePage(id);
    // The status is computed on every visit because a download on this page or elsewhere can have
    // changed the file since the last one.
    if (id == kStammdaten) ShowStammdatenStand();
    // The list is rebuilt on every visit, since going back to the first page can change the
    // district.
    if (id == kSektionen) FillSektionen();
}

void CDlgNeuesWettschiessen::cleanupPage(int id) {
    // Going back from the sections saves their ticks first, so `FillSektionen` can restore them on
    // the next visit.
    if (id == kSektionen) TakeSektionen();
    QWizard::cleanupPage(id);
}

void CDlgNeuesWettschiessen::TakeDurchfuehrung() {
    // Combo entry 0 becomes -1, which `validateCurrentPage` treats as no district chosen.
    form_.bezirk = bezirk_->currentIndex() - 1;
    form_.verein = RecordFromQString(verein_->text().trimmed());
    form_.datum = RecordFromQString(datum_->text().trimmed());
    form_.jahr = ParseIntText(RecordFromQString(jahr_->text()));
    for (int i = 0; i < NeuesWettschiessenForm::kKranzCount; ++i)
        form_.kranz[i] = ParseIntText(RecordFromQString(kranz_[i]->text()));
}

void CDlgNeuesWettschiessen::ShowStammdatenStand() {
    // The club file's modification time is shown as the date of its download.
    const QFileInfo file(QStringFromProgram(vereineDatei_));
    stand_->setText(
        file.exists()
            ? QStringFromProgram("Vereinsdaten vorhanden, heruntergeladen am %1. Laden Sie sie "
                                 "neu, wenn sich seither etwas geändert haben kann.")
                  .arg(file.lastModified().toString(QStringLiteral("dd.MM.yyyy")))
            : QStringFromProgram("Es sind noch keine Vereinsdaten vorhanden. Laden Sie sie jetzt "
                                 "herunter, dann stehen die Vereine des Bezirks zur Auswahl."));
}

void CDlgNeuesWettschiessen::FillSektionen() {
    // The clubs are read again for another district or a new file; otherwise the ticks
    // the user set stay.
    if (vereineNeu_ || form_.VereineBezirk() != form_.bezirk) {
        form_.ReadVereine(vereineDatei_, prompt_);
        // The flag is cleared once the new file is read, so the next visit keeps the ticks again.
        vereineNeu_ = false;
    }
    sektionen_->clear();
    const auto& vereine = form_.Vereine();
    for (size_t i = 0; i < vereine.size(); ++i) {
        auto* item = new QListWidgetItem(QStringFromRecord(vereine[i].name), sektionen_);
        item->setToolTip(QStringFromRecord(vereine[i].vereinsnummer));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Each club's tick comes from `form_.gewaehlt` at the same index as `Vereine()`, the
        // pairing `TakeSektionen` writes back with.
        item->setCheckState(form_.gewaehlt[i] ? Qt::Checked : Qt::Unchecked);
    }
    // Giving the list a current row lets the Space key named in the hint toggle a club at once.
    if (sektionen_->count() > 0) sektionen_->setCurrentRow(0);
    const QString bezirk = QStringFromProgram(DistrictName(form_.bezirk));
    sektionenText_->setText(
        vereine.empty()
            ? QStringFromProgram("Für den Bezirk %1 sind keine Vereinsdaten vorhanden. Gehen Sie "
                                 "zurück und laden Sie sie herunter, oder erfassen Sie die "
                                 "Sektionen später unter «Erfassen» > «Sektionen...».")
                  .arg(bezirk)
            : QStringFromProgram("Die Vereine des Bezirks %1 (Leertaste: an- oder abwählen):")
                  .arg(bezirk));
}

void CDlgNeuesWettschiessen::TakeSektionen() {
    // The loop stops at the shorter of the list and `gewaehlt`, so neither is indexed past its
    // end.
    for (int i = 0; i < sektionen_->count() && i < static_cast<int>(form_.gewaehlt.size()); ++i)
        form_.gewaehlt[i] = sektionen_->item(i)->checkState() == Qt::Checked;
}

// `QWizard` calls this on "Weiter" and on "Speichern..."; returning false keeps the current page.
bool CDlgNeuesWettschiessen::validateCurrentPage() {
    switch (currentId()) {
        case kDurchfuehrung:
            TakeDurchfuehrung();
            if (!form_.CheckEventDaten(prompt_)) {
                // A missing district puts the focus on the combo; any other failed check puts it
                // on the club field.
                if (form_.bezirk < 0)
                    bezirk_->setFocus();
                else
                    verein_->setFocus();
                return false;
            }
            return true;
        case kSektionen:
            TakeSektionen();
            // With no save action, or a cancelled or failed save, this returns false and the
            // wizard stays on the sections page.
            return aktionen_.speichern && aktionen_.speichern();
        default:
            return true;
    }
}

}  // namespace korvane
