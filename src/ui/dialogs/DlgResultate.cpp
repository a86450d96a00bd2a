/*
 * Shows the state of a `ResultateForm` and passes user input to it. Typing is copied into the
 * form's fields, and keys are routed to the form's actions through `eventFilter` and
 * `keyPressEvent`: Return, Ctrl+Z, Escape, and Down from the licence field. Each action, and the
 * opening, returns an `Outcome` that `Apply` carries out: closing the dialog, opening the shooter
 * dialog, or moving the focus. `ShowForm` copies the form back into the widgets and rebuilds the
 * list of entries.
 */
#include "ui/dialogs/DlgResultate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "forms/UiServices.h"
#include "ui/adapters/QtText.h"
#include "ui/dialogs/DialogFields.h"

namespace korvane {

namespace {

QString Program(const std::string& text) {
    return QStringFromProgram(text);
}

// Writing only on a difference keeps the cursor where it is, since `setText` moves it to the end;
// `ShowForm` runs while the user types in the entry line.
void SetTextIfChanged(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

// Ctrl+Z: the line edits would take it for their typing.
bool IsUndo(QEvent* event) {
    return event->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo);
}

bool IsPlainReturn(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked out so that keypad Enter counts as a plain Return; Return with
    // Shift, Ctrl or Alt does not.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

CDlgResultate::CDlgResultate(QWidget* owner, CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                             RecordDialogs& dialogs, DocumentSteps* steps)
    : QDialog(owner), form_(doc, prompt, paths, steps), dialogs_(dialogs), doc_(doc) {
    setObjectName(QStringLiteral("dlgResultate"));
    setWindowTitle(QStringLiteral("Resultate erfassen"));
    BuildWidgets();
    Connect();
    // The form's opening outcome sets the first focus, or may close the dialog at once.
    Apply(form_.Open());
}

void CDlgResultate::BuildWidgets() {
    eingabe_ = new QLineEdit(this);
    eingabe_->setObjectName(QStringLiteral("lizenzName"));
    gewaehlt_ = new QLabel(this);
    gewaehlt_->setObjectName(QStringLiteral("gewaehlt"));
    ergebnis_ = new QLineEdit(this);
    ergebnis_->setObjectName(QStringLiteral("ergebnis"));
    MakeDigitsOnly(ergebnis_);
    tiefschuss_ = new QLineEdit(this);
    tiefschuss_->setObjectName(QStringLiteral("tiefschuss"));
    MakeDigitsOnly(tiefschuss_);

    auto* zeile = new QGridLayout;
    // Each label sits above its field, in row 0 and row 1 of the same column.
    auto addField = [&](int column, const QString& label, QLineEdit* field) {
        auto* l = new QLabel(label, this);
        l->setBuddy(field);
        zeile->addWidget(l, 0, column);
        zeile->addWidget(field, 1, column);
    };
    addField(0, QStringLiteral("&Lizenz / Name"), eingabe_);
    addField(1, QStringLiteral("&Ergebnis"), ergebnis_);
    addField(2, QStringLiteral("&Tiefschuss"), tiefschuss_);
    zeile->addWidget(gewaehlt_, 2, 0, 1, 3);
    zeile->setColumnStretch(0, 3);
    zeile->setColumnStretch(1, 1);
    zeile->setColumnStretch(2, 1);

    liste_ = new QTreeWidget(this);
    liste_->setObjectName(QStringLiteral("liste"));
    liste_->setRootIsDecorated(false);
    liste_->setUniformRowHeights(true);
    liste_->setAllColumnsShowFocus(true);
    liste_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Sektion"),
                             QStringLiteral("Kurs"), QStringLiteral("Resultat"),
                             QStringLiteral("Auszeichnung")});
    liste_->header()->setStretchLastSection(false);
    liste_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* listeLabel =
        new QLabel(QStringLiteral("Letzte Einträ&ge (Return oder Doppelklick korrigiert)"), this);
    listeLabel->setBuddy(liste_);

    zaehler_ = new QLabel(this);
    zaehler_->setObjectName(QStringLiteral("zaehler"));
    schliessen_ = new QPushButton(QStringLiteral("Schliessen"), this);
    schliessen_->setObjectName(QStringLiteral("btnSchliessen"));
    // Return belongs to the line; it never presses a button.
    schliessen_->setAutoDefault(false);

    auto* unten = new QHBoxLayout;
    unten->addWidget(zaehler_, 1);
    unten->addWidget(schliessen_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(zeile);
    layout->addSpacing(8);
    layout->addWidget(listeLabel);
    layout->addWidget(liste_, 1);
    layout->addLayout(unten);

    setTabOrder(eingabe_, ergebnis_);
    setTabOrder(ergebnis_, tiefschuss_);
    setTabOrder(tiefschuss_, liste_);
    setTabOrder(liste_, schliessen_);
    // The filter sees key presses before these widgets do, so Return and Ctrl+Z reach the form and
    // are not taken by a line edit or the list.
    for (QWidget* w : {static_cast<QWidget*>(eingabe_), static_cast<QWidget*>(ergebnis_),
                       static_cast<QWidget*>(tiefschuss_), static_cast<QWidget*>(liste_)})
        w->installEventFilter(this);
    resize(620, 420);
}

void CDlgResultate::Connect() {
    // `textEdited` fires only on user edits, not on `setText`, so `ShowForm` writing into the
    // field does not trigger this handler again.
    connect(eingabe_, &QLineEdit::textEdited, this, [this](const QString& t) {
        form_.eingabe = RecordFromQString(t);
        form_.EingabeGeaendert();
        ShowForm();
    });
    connect(ergebnis_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.ergebnis = t.toStdString(); });
    connect(tiefschuss_, &QLineEdit::textEdited, this, [this](const QString& t) {
        form_.tiefschuss = t.toStdString();
        form_.TiefschussChanged();
        // The form may rewrite the low shot it was given; the field is updated only when the text
        // differs.
        SetTextIfChanged(tiefschuss_, QString::fromStdString(form_.tiefschuss));
    });
    connect(liste_, &QTreeWidget::itemDoubleClicked, this, [this] { Korrigieren(); });
    connect(schliessen_, &QPushButton::clicked, this, [this] { reject(); });
}

void CDlgResultate::Apply(const ResultateForm::Outcome& o) {
    if (o.close) {
        // The base `reject` is called, not this class's override, which would ask the form again
        // through `Schliessen`.
        QDialog::reject();
        return;
    }
    ShowForm();
    if (o.schuetzeDialog) {
        // The dialog starts with the number typed here, looked up as there.
        if (o.lizenz > 0)
            dialogs_.NeuerSchuetze(this, doc_, o.lizenz);
        else
            dialogs_.Schuetze(this, doc_, 0);
        // The outcome of closing the shooter dialog is applied in turn and may close, move the
        // focus or open the dialog again.
        Apply(form_.SchuetzeDialogClosed());
        return;
    }
    QLineEdit* target = nullptr;
    switch (o.focus) {
        case ResultateForm::kEingabe:
            target = eingabe_;
            break;
        case ResultateForm::kErgebnis:
            target = ergebnis_;
            break;
        case ResultateForm::kTiefschuss:
            target = tiefschuss_;
            break;
        case ResultateForm::kNone:
            break;
    }
    // Result and low-shot fields are disabled while no shooter is chosen, so they take no focus
    // then.
    if (!target || !target->isEnabled()) return;
    target->setFocus(Qt::OtherFocusReason);
    if (o.selectAll)
        target->selectAll();
    else
        target->end(false);
}

void CDlgResultate::ShowForm() {
    SetTextIfChanged(eingabe_, QStringFromRecord(form_.eingabe));
    SetTextIfChanged(ergebnis_, QString::fromStdString(form_.ergebnis));
    SetTextIfChanged(tiefschuss_, QString::fromStdString(form_.tiefschuss));
    const std::string gewaehlt = form_.Gewaehlt();
    gewaehlt_->setText(Program(gewaehlt));
    // A result has no shooter to go to until the line names one.
    ergebnis_->setEnabled(!gewaehlt.empty());
    tiefschuss_->setEnabled(!gewaehlt.empty());
    zaehler_->setText(Program(form_.Zaehler()));
    FillListe();
}

void CDlgResultate::FillListe() {
    liste_->clear();
    for (const ResultateForm::Zeile& z : form_.Liste()) {
        auto* item = new QTreeWidgetItem(
            liste_, {Program(z.name), Program(z.sektion), Program(z.kurs), Program(z.resultat),
                     z.kranz ? QStringLiteral("Kranz") : QString()});
        // The shooter id is kept in column 0's user data; `Korrigieren` reads it back from the
        // current row.
        item->setData(0, Qt::UserRole, z.schuetzeId);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Column 0 stretches, and the others are sized to their contents after each rebuild.
    for (int c = 1; c < liste_->columnCount(); ++c) liste_->resizeColumnToContents(c);
}

void CDlgResultate::Korrigieren() {
    // With no current row, Return or a double click does nothing.
    if (QTreeWidgetItem* item = liste_->currentItem())
        Apply(form_.Korrigieren(item->data(0, Qt::UserRole).toInt()));
}

bool CDlgResultate::eventFilter(QObject* watched, QEvent* event) {
    if (IsUndo(event)) {
        Apply(form_.Rueckgaengig());
        // Returning true eats the key, so the line edit's own undo never runs.
        return true;
    }
    if (IsPlainReturn(event)) {
        if (watched == eingabe_) {
            Apply(form_.EingabeReturn());
            return true;
        }
        if (watched == ergebnis_ || watched == tiefschuss_) {
            Apply(form_.Speichern());
            return true;
        }
        if (watched == liste_) {
            Korrigieren();
            return true;
        }
    }
    // Down from the licence reaches the list, so that a correction needs no mouse.
    if (watched == eingabe_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && liste_->topLevelItemCount() > 0) {
        liste_->setFocus(Qt::OtherFocusReason);
        if (!liste_->currentItem()) liste_->setCurrentItem(liste_->topLevelItem(0));
        return true;
    }
    // Other events keep their normal handling.
    return QDialog::eventFilter(watched, event);
}

void CDlgResultate::keyPressEvent(QKeyEvent* event) {
    // Escape is handled here before `QDialog`'s default, which would call `reject`; the form
    // decides what Escape does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Apply(form_.Escape());
        return;
    }
    if (IsUndo(event)) {
        // This catches Ctrl+Z while the focus is on a widget without the filter, such as the close
        // button.
        Apply(form_.Rueckgaengig());
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgResultate::reject() {
    // Closing happens only if the form's outcome sets `close`; otherwise the dialog stays open.
    Apply(form_.Schliessen());
}

void ShowResultateDialog(QWidget* owner, CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                         RecordDialogs& dialogs, DocumentSteps* steps) {
    // Runs modally on the stack and is destroyed when `exec` returns.
    CDlgResultate dlg(owner, doc, prompt, paths, dialogs, steps);
    dlg.exec();
}

}  // namespace korvane
