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
void FillList(QListWidget* list, const std::vector<ListEntry>& entries) {
    list->clear();
    for (const ListEntry& e : entries) {
        auto* item = new QListWidgetItem(QStringFromRecord(e.name), list);
        item->setData(Qt::UserRole, e.id);
    }
    if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}
}  // namespace

CDlgGruppen::CDlgGruppen(CKVDoc& doc, UserPrompt& prompt, int gruppeId, QWidget* parent)
    : QDialog(parent), form_(doc, prompt, gruppeId) {
    setObjectName(QStringLiteral("gruppen"));
    setWindowTitle(QStringLiteral("Gruppen erfassen / editieren"));

    auto* box = new QGroupBox(QStringLiteral("Gruppen"), this);
    auto* grid = new QGridLayout(box);
    sektion_ = new QComboBox(this);
    sektion_->setObjectName(QStringLiteral("sektion"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("gruppenname"));
    LimitTextLength(name_);
    jugend_ = new QCheckBox(QStringLiteral("Jugendliche-Gruppe (nur 3 Schützen)"), this);
    jugend_->setObjectName(QStringLiteral("jugend"));
    frei_ = new QListWidget(this);
    frei_->setObjectName(QStringLiteral("ohneGruppe"));
    mitglieder_ = new QListWidget(this);
    mitglieder_->setObjectName(QStringLiteral("inGruppe"));
    auto label = [box](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QStringFromProgram(text), box);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("Sektion", sektion_), 0, 0);
    grid->addWidget(sektion_, 0, 1, 1, 2);
    grid->addWidget(label("Gruppenname", name_), 1, 0);
    grid->addWidget(name_, 1, 1, 1, 2);
    grid->addWidget(jugend_, 2, 1, 1, 2);
    auto* lists = new QGridLayout;
    lists->addWidget(label("Schützen in keiner Gruppe", frei_), 0, 0);
    lists->addWidget(label("Schützen in Gruppe", mitglieder_), 0, 1);
    lists->addWidget(frei_, 1, 0);
    lists->addWidget(mitglieder_, 1, 1);
    // The keyboard's way to move a shooter, beside Return, Space and the double-click.
    auto* hinzufuegen = new QPushButton(QStringLiteral("&Hinzufügen >"), box);
    hinzufuegen->setObjectName(QStringLiteral("btnHinzufuegen"));
    hinzufuegen->setAutoDefault(false);
    auto* entfernen = new QPushButton(QStringLiteral("< &Entfernen"), box);
    entfernen->setObjectName(QStringLiteral("btnEntfernen"));
    entfernen->setAutoDefault(false);
    lists->addWidget(hinzufuegen, 2, 0);
    lists->addWidget(entfernen, 2, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    grid->addLayout(lists, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    const OkCloseButtons buttons = LayOutWithOkAndClose(this, box);
    ok_ = buttons.ok;
    QPushButton* schliessen = buttons.schliessen;
    connect(ok_, &QPushButton::clicked, this, &CDlgGruppen::OnOk);

    setTabOrder(sektion_, name_);
    setTabOrder(name_, jugend_);
    setTabOrder(jugend_, frei_);
    setTabOrder(frei_, hinzufuegen);
    setTabOrder(hinzufuegen, mitglieder_);
    setTabOrder(mitglieder_, entfernen);
    setTabOrder(entfernen, ok_);
    setTabOrder(ok_, schliessen);

    form_.Open();
    for (const ListEntry& e : form_.sektionen) sektion_->addItem(QStringFromRecord(e.name), e.id);
    sektion_->setCurrentIndex(sektion_->findData(form_.sektion));
    sektion_->setEnabled(form_.SektionEnabled());
    name_->setText(QStringFromRecord(form_.name));
    jugend_->setChecked(form_.jugend);
    ShowLists();

    connect(sektion_, &QComboBox::activated, this, [this](int index) {
        form_.SektionChosen(sektion_->itemData(index).toInt());
        ShowLists();
    });
    connect(jugend_, &QCheckBox::clicked, this, [this](bool checked) {
        form_.JugendClicked(checked);
        ShowLists();
    });
    connect(hinzufuegen, &QPushButton::clicked, this, [this] { Move(frei_); });
    connect(entfernen, &QPushButton::clicked, this, [this] { Move(mitglieder_); });
    connect(frei_, &QListWidget::itemDoubleClicked, this, [this] { Move(frei_); });
    connect(mitglieder_, &QListWidget::itemDoubleClicked, this, [this] { Move(mitglieder_); });
    frei_->installEventFilter(this);
    mitglieder_->installEventFilter(this);
    resize(400, 300);
    name_->setFocus();
}

bool CDlgGruppen::eventFilter(QObject* watched, QEvent* event) {
    // Space and Return are the keyboard's double-click in the two lists; Return must not
    // reach OK there, which would save a group without the shooter just picked.
    if (event->type() == QEvent::KeyPress && (watched == frei_ || watched == mitglieder_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Move(static_cast<QListWidget*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgGruppen::ShowLists() {
    jugend_->setChecked(form_.jugend);
    FillList(frei_, form_.frei);
    FillList(mitglieder_, form_.mitglieder);
    jugend_->setEnabled(form_.JugendEnabled());
}

void CDlgGruppen::Move(QListWidget* from) {
    QListWidgetItem* item = from->currentItem();
    if (!item) return;
    const int row = from->currentRow();
    const int id = item->data(Qt::UserRole).toInt();
    if (from == frei_)
        form_.AddMember(id);
    else
        form_.RemoveMember(id);
    ShowLists();
    if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
}

void CDlgGruppen::OnOk() {
    form_.name = RecordFromQString(name_->text());
    const GruppenForm::Outcome o = form_.Ok();
    if (o.close) {
        accept();
        return;
    }
    name_->setText(QStringFromRecord(form_.name));
    ShowLists();
    if (o.focusName) name_->setFocus();
}

}  // namespace korvane
