/*
 * Binds the shooter dialog to a SchuetzeForm. Widget edits write into the form's fields, and
 * buttons, function keys, Escape, Return in the licence and leaving the licence or birth date call
 * form operations that return an Outcome. Apply turns each Outcome either into a close or into
 * ShowForm followed by a focus move, and ShowForm writes every widget back from the form. Signal
 * blockers, the showing_ flag and textEdited (which fires only on user edits) keep those writes
 * from feeding back into the form, and a combo is refilled only when its list of entries has
 * changed. The constructor builds the widgets, opens the form and shows it before any signal is
 * connected.
 */
#include "ui/dialogs/DlgSchuetze.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include "ui/adapters/QtText.h"
#include "ui/dialogs/DialogFields.h"

namespace korvane {

namespace {

// Shorthand for turning a program string into a QString.
QString Program(const char* text) {
    return QStringFromProgram(text);
}

// Every line edit goes through here, so each one gets its object name, the optional read-only
// state and the length limit of LimitTextLength.
QLineEdit* MakeEdit(QWidget* parent, const char* objectName, bool readOnly = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setReadOnly(readOnly);
    LimitTextLength(edit);
    return edit;
}

// A MakeEdit field that also takes digits only.
QLineEdit* MakeDigitsEdit(QWidget* parent, const char* objectName) {
    QLineEdit* edit = MakeEdit(parent, objectName);
    MakeDigitsOnly(edit);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* text, const char* objectName) {
    auto* button = new QPushButton(Program(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // A click does not take the focus from a field, so that it does not count as
    // leaving it: an unfinished birth date does not hold up Schliessen, and Speichern
    // looks up a licence number typed just before by itself.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// The width at which a combo box shows `text` whole.
int ComboWidthFor(QComboBox* combo, const QString& text) {
    // Asks the style for the combo's size around the text's width and line height, so the frame,
    // the arrow and the margins are counted too.
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    const QFontMetrics& fm = combo->fontMetrics();
    const QSize content(fm.horizontalAdvance(text), fm.height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, combo).width();
}

// Writes only on a difference: setText moves the cursor to the end and clears the selection, and
// ShowForm runs after keystrokes in the points fields.
void SetTextIfChanged(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

}  // namespace

CDlgSchuetze::CDlgSchuetze(QWidget* owner, CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                           int schuetzeId, int lizenz)
    : QDialog(owner), form_(doc, prompt, paths) {
    setObjectName(QStringLiteral("dlgSchuetze"));
    setWindowTitle(Program("Schützen erfassen / editieren"));
    BuildWidgets();
    // Opens the form on schuetzeId, where 0 gives an empty form.
    SchuetzeForm::Outcome opened = form_.Open(schuetzeId);
    // A given licence replaces the Outcome of Open with that of the lookup, as if the number had
    // been typed and confirmed with Return.
    if (lizenz > 0) {
        form_.lizenznummer = std::to_string(lizenz);
        opened = form_.LizenznummerReturn();
    }
    Apply(opened);
    // Connected last, so the first ShowForm and focus move do not reach the form.
    Connect();
}

void CDlgSchuetze::BuildWidgets() {
    QGroupBox* schuetzeBox = BuildSchuetzeBox();
    QGroupBox* resultatBox = BuildResultatBox();
    QGroupBox* datenBox = BuildDatenBox();
    QVBoxLayout* buttons = BuildButtons();

    auto* right = new QVBoxLayout;
    // The result box and the buttons stack on the right; the data box spans both columns below,
    // with the left column taking 3 parts of the width to 2.
    right->addWidget(resultatBox);
    right->addLayout(buttons, 1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(schuetzeBox, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(datenBox, 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    // The focus moves through the widgets in this order; auszeichnung_ is not in it and is
    // disabled anyway.
    ChainTabOrder({lizenz_,       sektion_,   name_,      vorname_,    weiblich_,
                   geburtsdatum_, kurs_,      gruppe_,    neueGruppe_, ergebnis_,
                   tiefschuss_,   strasse_,   wohnort_,   telefonP_,   telefonG_,
                   email_,        kategorie_, speichern_, schliessen_, leereMaske_});

    // Return in the licence looks the number up before it saves; see eventFilter.
    lizenz_->installEventFilter(this);
    // Only the licence and the birth date are watched; FieldLeft sends each to its own form
    // operation.
    auto* watcher = new FieldLeaveWatcher(this, [this](QWidget* w) { FieldLeft(w); });
    watcher->Watch(lizenz_);
    watcher->Watch(geburtsdatum_);
    resize(560, 500);
}

QGroupBox* CDlgSchuetze::BuildSchuetzeBox() {
    auto* box = new QGroupBox(Program("Schütze"), this);
    lizenz_ = MakeDigitsEdit(box, "lizenznummer");
    sektion_ = new QComboBox(box);
    sektion_->setObjectName(QStringLiteral("sektion"));
    name_ = MakeEdit(box, "name");
    vorname_ = MakeEdit(box, "vorname");
    weiblich_ = new QCheckBox(Program("weiblich"), box);
    weiblich_->setObjectName(QStringLiteral("weiblich"));
    geburtsdatum_ = MakeEdit(box, "geburtsdatum");
    // Digits only at the digit places; '_' marks a place not typed yet.
    geburtsdatum_->setInputMask(QStringLiteral("00.00.0000;_"));
    kurs_ = new QComboBox(box);
    kurs_->setObjectName(QStringLiteral("kurs"));
    // Each Kurs entry carries its code as item data, which SelectById matches and KursChosen
    // receives.
    for (const KursEntry& k : SchuetzeForm::KursListe()) kurs_->addItem(Program(k.text), k.code);
    gruppe_ = new QComboBox(box);
    gruppe_->setObjectName(QStringLiteral("gruppe"));
    // Group names run long, and the list is often empty when the window is laid out.
    gruppe_->setMinimumWidth(
        ComboWidthFor(gruppe_, Program("Pistolen- und Gewehrschützen Dübendorf 1")));
    // The button is placed in the Gruppe row, beside the combo.
    neueGruppe_ = MakeButton(box, "neue Gruppe (F6)", "btnNeueGruppe");

    auto* grid = new QGridLayout(box);
    FieldRows rows(grid);
    rows.Add("Lizenznummer", lizenz_);
    rows.Add("Sektion", sektion_);
    rows.Add("Name", name_);
    rows.Add("Vorname", vorname_);
    rows.AddUnlabelled(weiblich_);
    rows.Add("Geburtsdatum", geburtsdatum_);
    rows.Add("Kurs", kurs_);
    rows.Add("Gruppe", gruppe_, neueGruppe_);
    grid->setColumnStretch(1, 1);
    return box;
}

QGroupBox* CDlgSchuetze::BuildResultatBox() {
    auto* box = new QGroupBox(Program("Resultat"), this);
    ergebnis_ = MakeDigitsEdit(box, "ergebnis");
    tiefschuss_ = MakeDigitsEdit(box, "tiefschuss");
    auszeichnung_ = new QCheckBox(Program("Auszeichnung"), box);
    auszeichnung_->setObjectName(QStringLiteral("auszeichnung"));
    // Display only: ShowForm sets it from form_.Auszeichnung().
    auszeichnung_->setEnabled(false);
    FieldRows rows(new QGridLayout(box));
    rows.Add("Ergebnis", ergebnis_);
    rows.Add("Tiefschuss", tiefschuss_);
    rows.AddUnlabelled(auszeichnung_);
    return box;
}

QGroupBox* CDlgSchuetze::BuildDatenBox() {
    auto* box = new QGroupBox(Program("Schützendaten"), this);
    // The data fields are read-only; ShowForm fills them from the form.
    strasse_ = MakeEdit(box, "strasse", true);
    wohnort_ = MakeEdit(box, "wohnort", true);
    telefonP_ = MakeEdit(box, "telefonP", true);
    telefonG_ = MakeEdit(box, "telefonG", true);
    email_ = MakeEdit(box, "email", true);
    kategorie_ = MakeEdit(box, "kategorie", true);
    auto* grid = new QGridLayout(box);
    FieldRows rows(grid);
    rows.Add("Strasse", strasse_);
    rows.Add("Wohnort", wohnort_);
    rows.Add("Telefon P/G", telefonP_, telefonG_);
    rows.Add("E-Mail", email_);
    rows.Add("Kategorie", kategorie_);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return box;
}

QVBoxLayout* CDlgSchuetze::BuildButtons() {
    speichern_ = MakeButton(this, "Speichern (F8)", "btnSpeichern");
    // As the default button, Speichern takes Return anywhere except in the licence, where
    // eventFilter consumes it first.
    speichern_->setDefault(true);
    schliessen_ = MakeButton(this, "Schliessen (F4)", "btnSchliessen");
    leereMaske_ = MakeButton(this, "Leere Maske (F7)", "btnLeereMaske");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(speichern_);
    buttons->addWidget(schliessen_);
    buttons->addSpacing(12);
    buttons->addWidget(leereMaske_);
    buttons->addStretch(1);
    return buttons;
}

void CDlgSchuetze::Connect() {
    // textEdited fires only on user edits, not on the setText calls of ShowForm, so these lambdas
    // store only what the user typed.
    connect(lizenz_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.lizenznummer = t.toStdString(); });
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.name = RecordFromQString(t); });
    connect(vorname_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.vorname = RecordFromQString(t); });
    connect(weiblich_, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires for setChecked in ShowForm; showing_ drops those so the form's value
        // is not written back into itself.
        if (!showing_) form_.weiblich = on;
    });
    // text() drops the places not typed yet; the field's value keeps them as '_'.
    connect(geburtsdatum_, &QLineEdit::textEdited, this, [this](const QString&) {
        form_.geburtsdatum = geburtsdatum_->displayText().toStdString();
    });
    connect(ergebnis_, &QLineEdit::textEdited, this, [this](const QString& t) {
        form_.ergebnis = t.toStdString();
        // Redrawn after every edit, so the award box and anything else the form derives from the
        // points follow at once.
        ShowForm();
    });
    connect(tiefschuss_, &QLineEdit::textEdited, this, [this](const QString& t) {
        form_.tiefschuss = t.toStdString();
        // The form is told about the change before the redraw, so the redraw shows its effect.
        form_.TiefschussChanged();
        ShowForm();
    });
    // activated: the user's choice only, not the dialog's own selection.
    connect(sektion_, &QComboBox::activated, this, [this](int index) {
        form_.SektionChosen(sektion_->itemData(index).toInt());
        ShowForm();
    });
    connect(kurs_, &QComboBox::activated, this, [this](int index) {
        form_.KursChosen(kurs_->itemData(index).toInt());
        ShowForm();
    });
    // A group choice only updates the form; nothing is redrawn.
    connect(gruppe_, &QComboBox::activated, this,
            [this](int index) { form_.gruppe = gruppe_->itemData(index).toInt(); });

    connect(neueGruppe_, &QPushButton::clicked, this, [this] { PressKey(SchuetzeForm::Key::F6); });
    connect(leereMaske_, &QPushButton::clicked, this, [this] { PressKey(SchuetzeForm::Key::F7); });
    // Enter anywhere presses the default button.
    connect(speichern_, &QPushButton::clicked, this,
            [this] { PressKey(SchuetzeForm::Key::Enter); });
    connect(schliessen_, &QPushButton::clicked, this, [this] { PressKey(SchuetzeForm::Key::F4); });

    // Window-wide shortcuts: they come before a combo box's own F4 (open the list).
    const std::pair<Qt::Key, SchuetzeForm::Key> keys[] = {{Qt::Key_F4, SchuetzeForm::Key::F4},
                                                          {Qt::Key_F6, SchuetzeForm::Key::F6},
                                                          {Qt::Key_F7, SchuetzeForm::Key::F7},
                                                          {Qt::Key_F8, SchuetzeForm::Key::F8}};
    // Each shortcut belongs to the dialog and captures its form key by value.
    for (const auto& [qtKey, key] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(qtKey), this);
        connect(shortcut, &QShortcut::activated, this, [this, key] { PressKey(key); });
    }
}

void CDlgSchuetze::PressKey(SchuetzeForm::Key key) {
    Apply(form_.KeyPressed(key));
}

void CDlgSchuetze::Apply(const SchuetzeForm::Outcome& o) {
    // Closes with QDialog::reject directly: this class's reject sends F4 to the form, and calling
    // it here would start again.
    if (o.close) {
        QDialog::reject();
        return;
    }
    ShowForm();
    MoveFocus(o.focus);
}

void CDlgSchuetze::keyPressEvent(QKeyEvent* event) {
    // Escape closes through the form like F4; Return reaches the default button below.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        PressKey(SchuetzeForm::Key::Escape);
        return;
    }
    // Every other key, Return among them, goes to QDialog, which presses the default button.
    QDialog::keyPressEvent(event);
}

// Every close ends in QDialog::reject through Apply, so exec returns Rejected even after saves.
void CDlgSchuetze::reject() {
    // The window's close button, too, asks for an unsaved entry.
    PressKey(SchuetzeForm::Key::F4);
}

// Return or Enter in the licence runs the lookup, and returning true keeps the key from reaching
// the default button.
bool CDlgSchuetze::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lizenz_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Apply(form_.LizenznummerReturn());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgSchuetze::FillCombo(QComboBox* combo, const std::vector<ListEntry>& entries,
                             std::vector<ListEntry>& shown) {
    // The same list as last shown leaves the combo and its items alone; otherwise the combo is
    // refilled and the copy is updated.
    if (entries == shown) return;
    combo->clear();
    for (const ListEntry& e : entries) combo->addItem(QStringFromRecord(e.name), e.id);
    shown = entries;
}

void CDlgSchuetze::SelectById(QComboBox* combo, int id) {
    // An id not in the combo gives findData -1, which leaves no item selected.
    combo->setCurrentIndex(combo->findData(id));
}

void CDlgSchuetze::ShowForm() {
    showing_ = true;
    {
        // The blockers end with this scope, before the other widgets are written.
        QSignalBlocker b1(sektion_), b2(kurs_), b3(gruppe_);
        FillCombo(sektion_, form_.sektionen, shownSektionen_);
        SelectById(sektion_, form_.sektion);
        SelectById(kurs_, form_.kurs);
        FillCombo(gruppe_, form_.gruppen, shownGruppen_);
        SelectById(gruppe_, form_.gruppe);
    }
    gruppe_->setEnabled(form_.gruppeEnabled);
    SetTextIfChanged(lizenz_, QString::fromStdString(form_.lizenznummer));
    SetTextIfChanged(name_, QStringFromRecord(form_.name));
    SetTextIfChanged(vorname_, QStringFromRecord(form_.vorname));
    weiblich_->setChecked(form_.weiblich);
    // Compared with displayText, the masked text with '_' at open places, which is the form
    // geburtsdatum is stored in from the edit handler.
    QString datum = QString::fromStdString(form_.geburtsdatum);
    if (geburtsdatum_->displayText() != datum) geburtsdatum_->setText(datum);
    SetTextIfChanged(ergebnis_, QString::fromStdString(form_.ergebnis));
    SetTextIfChanged(tiefschuss_, QString::fromStdString(form_.tiefschuss));
    ergebnis_->setEnabled(form_.punkteEnabled);
    tiefschuss_->setEnabled(form_.punkteEnabled);
    auszeichnung_->setChecked(form_.Auszeichnung());
    SetTextIfChanged(strasse_, QStringFromRecord(form_.strasse));
    SetTextIfChanged(wohnort_, QStringFromRecord(form_.wohnort));
    SetTextIfChanged(telefonP_, QStringFromRecord(form_.telefonP));
    SetTextIfChanged(telefonG_, QStringFromRecord(form_.telefonG));
    SetTextIfChanged(email_, QStringFromRecord(form_.email));
    SetTextIfChanged(kategorie_, QStringFromRecord(form_.kategorie));
    showing_ = false;
}

void CDlgSchuetze::MoveFocus(SchuetzeForm::Field field) {
    // kNone, or a field with no widget case, leaves target null, so the focus does not move.
    QWidget* target = nullptr;
    switch (field) {
        case SchuetzeForm::kLizenznummer:
            target = lizenz_;
            break;
        case SchuetzeForm::kSektion:
            target = sektion_;
            break;
        case SchuetzeForm::kName:
            target = name_;
            break;
        case SchuetzeForm::kVorname:
            target = vorname_;
            break;
        case SchuetzeForm::kWeiblich:
            target = weiblich_;
            break;
        case SchuetzeForm::kGeburtsdatum:
            target = geburtsdatum_;
            break;
        case SchuetzeForm::kKurs:
            target = kurs_;
            break;
        case SchuetzeForm::kGruppe:
            target = gruppe_;
            break;
        case SchuetzeForm::kErgebnis:
            target = ergebnis_;
            break;
        case SchuetzeForm::kTiefschuss:
            target = tiefschuss_;
            break;
        case SchuetzeForm::kNone:
            break;
    }
    // A disabled field cannot take the focus; it stays where it is. A move by the
    // program is no leaving of the field it comes from.
    if (!target || !target->isEnabled()) return;
    target->setFocus(Qt::OtherFocusReason);
    // What the user types next replaces the field's text rather than adding to it.
    if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
}

void CDlgSchuetze::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus the opening asked for, once the window can hold it.
    if (QWidget* w = focusWidget(); !w) lizenz_->setFocus(Qt::OtherFocusReason);
}

void CDlgSchuetze::FieldLeft(QWidget* widget) {
    if (widget == lizenz_)
        Apply(form_.LizenznummerLeft());
    else if (widget == geburtsdatum_)
        Apply(form_.GeburtsdatumLeft());
}

void ShowSchuetzeDialog(QWidget* owner, CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                        int schuetzeId, int lizenz) {
    CDlgSchuetze dlg(owner, doc, prompt, paths, schuetzeId, lizenz);
    // Runs modally; the result of exec is not used.
    dlg.exec();
}

}  // namespace korvane
