/*
 * Builds the group editing dialog over a GruppenForm and keeps its widgets in step with the form.
 * The form holds the state: the sections, name, youth flag and the two shooter lists. Each user
 * action calls the matching form method, and ShowLists then redraws the lists and the youth
 * checkbox from the form. The constructor builds the widgets, opens the form, shows its values and
 * only then connects the handlers. On OK the form returns an outcome that decides whether the
 * dialog closes or stays open with the form's new name.
 */
#include "ui/dialogs/DlgGruppen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/adapters/QtText.h"
#include "ui/dialogs/DialogFields.h"

namespace korvane {

namespace {
// Each item keeps the entry id in Qt::UserRole, which Move reads back.
void FillList(QListWidget* list, const std::vector<ListEntry>& entries) {
    list->clear();
    for (const ListEntry& e : entries) {
        auto* item = new QListWidgetItem(QStringFromRecord(e.name), list);
        item->setData(Qt::UserRole, e.id);
    }
    // The first row becomes current without being selected, so Space or Return in the list has a
    // shooter to move.
    if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}
}  // namespace

CDlgGruppen::CDlgGruppen(CKVDoc& doc, UserPrompt& prompt, int gruppeId, QWidget* parent)
    : QDialog(parent), form_(doc, prompt, gruppeId) {
    setObjectName(QStringLiteral("gruppen"));
    setWindowTitle(QStringLiteral("Gruppen erfassen / editieren"));
    const OkCloseButtons buttons = LayOutWithOkAndClose(this, BuildBox());
    ok_ = buttons.ok;
    // The tab order runs through the fields, then the lists with their buttons, then OK and
    // Schliessen.
    ChainTabOrder({sektion_, name_, jugend_, frei_, hinzufuegen_, mitglieder_, entfernen_, ok_,
                   buttons.schliessen});
    form_.Open();
    ShowForm();
    Connect();
    resize(400, 300);
    name_->setFocus();
}

QGroupBox* CDlgGruppen::BuildBox() {
    auto* box = new QGroupBox(QStringLiteral("Gruppen"), this);
    sektion_ = new QComboBox(this);
    sektion_->setObjectName(QStringLiteral("sektion"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("gruppenname"));
    LimitTextLength(name_);
    jugend_ = new QCheckBox(QStringLiteral("Jugendliche-Gruppe (nur 3 Schützen)"), this);
    jugend_->setObjectName(QStringLiteral("jugend"));
    auto* grid = new QGridLayout(box);
    FieldRows rows(grid);
    rows.Add("Sektion", sektion_);
    rows.Add("Gruppenname", name_);
    rows.AddUnlabelled(jugend_);
    grid->addLayout(BuildLists(box), 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return box;
}

QGridLayout* CDlgGruppen::BuildLists(QGroupBox* box) {
    frei_ = new QListWidget(this);
    frei_->setObjectName(QStringLiteral("ohneGruppe"));
    mitglieder_ = new QListWidget(this);
    mitglieder_->setObjectName(QStringLiteral("inGruppe"));
    auto label = [box](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QStringFromProgram(text), box);
        l->setBuddy(buddy);
        return l;
    };
    auto* lists = new QGridLayout;
    lists->addWidget(label("Schützen in keiner Gruppe", frei_), 0, 0);
    lists->addWidget(label("Schützen in Gruppe", mitglieder_), 0, 1);
    lists->addWidget(frei_, 1, 0);
    lists->addWidget(mitglieder_, 1, 1);
    // The keyboard's way to move a shooter, beside Return, Space and the double-click.
    hinzufuegen_ = new QPushButton(QStringLiteral("&Hinzufügen >"), box);
    hinzufuegen_->setObjectName(QStringLiteral("btnHinzufuegen"));
    hinzufuegen_->setAutoDefault(false);
    entfernen_ = new QPushButton(QStringLiteral("< &Entfernen"), box);
    entfernen_->setObjectName(QStringLiteral("btnEntfernen"));
    entfernen_->setAutoDefault(false);
    lists->addWidget(hinzufuegen_, 2, 0);
    lists->addWidget(entfernen_, 2, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    return lists;
}

void CDlgGruppen::ShowForm() {
    for (const ListEntry& e : form_.sektionen) sektion_->addItem(QStringFromRecord(e.name), e.id);
    // findData gives -1 when the form's section is not among the items, which leaves the combo
    // without a current entry.
    sektion_->setCurrentIndex(sektion_->findData(form_.sektion));
    sektion_->setEnabled(form_.SektionEnabled());
    name_->setText(QStringFromRecord(form_.name));
    jugend_->setChecked(form_.jugend);
    ShowLists();
}

void CDlgGruppen::Connect() {
    connect(ok_, &QPushButton::clicked, this, &CDlgGruppen::OnOk);
    // activated fires only on a choice by the user. The form takes the new section's id, and the
    // lists are redrawn from it.
    connect(sektion_, &QComboBox::activated, this, [this](int index) {
        form_.SektionChosen(sektion_->itemData(index).toInt());
        ShowLists();
    });
    // clicked, unlike toggled, is not emitted by setChecked, so ShowLists setting the box does not
    // call back into the form.
    connect(jugend_, &QCheckBox::clicked, this, [this](bool checked) {
        form_.JugendClicked(checked);
        ShowLists();
    });
    connect(hinzufuegen_, &QPushButton::clicked, this, [this] { Move(frei_); });
    connect(entfernen_, &QPushButton::clicked, this, [this] { Move(mitglieder_); });
    connect(frei_, &QListWidget::itemDoubleClicked, this, [this] { Move(frei_); });
    connect(mitglieder_, &QListWidget::itemDoubleClicked, this, [this] { Move(mitglieder_); });
    // Space and Return move the current shooter; see eventFilter.
    frei_->installEventFilter(this);
    mitglieder_->installEventFilter(this);
}

bool CDlgGruppen::eventFilter(QObject* watched, QEvent* event) {
    // Space and Return are the keyboard's double-click in the two lists; Return must not
    // reach OK there, which would save a group without the shooter just picked.
    if (event->type() == QEvent::KeyPress && (watched == frei_ || watched == mitglieder_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Move(static_cast<QListWidget*>(watched));
            // Consuming the key keeps it from the list's own handling and from the default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgGruppen::ShowLists() {
    // The checkbox is set from the form each time, so it shows the form's value after any action.
    jugend_->setChecked(form_.jugend);
    FillList(frei_, form_.frei);
    FillList(mitglieder_, form_.mitglieder);
    // Whether the youth flag can be changed is the form's decision, taken again after every
    // change.
    jugend_->setEnabled(form_.JugendEnabled());
}

void CDlgGruppen::Move(QListWidget* from) {
    QListWidgetItem* item = from->currentItem();
    if (!item) return;
    // The row is remembered before ShowLists refills and resets the list.
    const int row = from->currentRow();
    const int id = item->data(Qt::UserRole).toInt();
    if (from == frei_)
        form_.AddMember(id);
    else
        form_.RemoveMember(id);
    ShowLists();
    // Keeps the current row at the same position, clamped to the new last row. For example, moving
    // row 4 of 5 leaves row 3 of the remaining 4 current.
    if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
}

void CDlgGruppen::OnOk() {
    // The name edit is copied into the form only here, not while typing.
    form_.name = RecordFromQString(name_->text());
    const GruppenForm::Outcome o = form_.Ok();
    if (o.close) {
        accept();
        return;
    }
    // Shows the form's name again, since Ok may have changed it for the next group. The lists are
    // redrawn, and focus moves to the name when the outcome asks for it.
    name_->setText(QStringFromRecord(form_.name));
    ShowLists();
    if (o.focusName) name_->setFocus();
}

}  // namespace korvane
