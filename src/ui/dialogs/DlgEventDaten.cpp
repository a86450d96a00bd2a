/*
 * Builds the "Grunddaten" dialog over an EventDatenForm: a district combo, three top fields and
 * seven wreath-limit fields taken from two spec tables. A FieldLeaveWatcher reports the widget
 * being left. FieldLeft then copies that widget's text into form_.text and lets the form react to
 * the field. The form is opened only after every widget exists, and its values are copied in.
 * Closing goes through reject, which the form may refuse.
 */
#include "ui/dialogs/DlgEventDaten.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/adapters/QtText.h"
#include "ui/dialogs/DialogFields.h"

namespace korvane {

namespace {
using F = EventDatenForm;
// Pairs a form field with its label and object name. The field value is also the index into
// fields_.
struct FieldSpec {
    F::Field field;
    const char* label;
    const char* objectName;
};
constexpr FieldSpec kTop[] = {
    {F::kJahr, "Jahr", "jahr"},
    {F::kVerein, "Durchführender Verein", "verein"},
    {F::kDatum, "Datum", "datum"},
};
// The seven entries fill a grid four rows high: entries 0–3 in columns 0 and 1, entries 4–6 in
// columns 2 and 3.
constexpr FieldSpec kKranz[] = {
    {F::kKurs1, "Kurs 1", "kurs1"}, {F::kKurs2, "Kurs 2", "kurs2"}, {F::kKurs3, "Kurs 3", "kurs3"},
    {F::kKurs4, "Kurs 4", "kurs4"}, {F::kKurs5, "Kurs 5", "kurs5"}, {F::kKurs6, "Kurs 6", "kurs6"},
    {F::kU15, "U15", "u15"},
};
}  // namespace

CDlgEventDaten::CDlgEventDaten(CKVDoc& doc, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), form_(doc, prompt) {
    setObjectName(QStringLiteral("eventDaten"));
    setWindowTitle(QStringLiteral("Grunddaten"));
    watcher_ = new FieldLeaveWatcher(this, [this](QWidget* w) { FieldLeft(w); });

    auto* top = new QGridLayout;
    bezirk_ = new QComboBox(this);
    bezirk_->setObjectName(QStringLiteral("bezirk"));
    for (const std::string& e : EventDatenForm::BezirkEntries())
        bezirk_->addItem(QStringFromProgram(e));
    auto* bezirkLabel = new QLabel(QStringLiteral("Bezirksschützenverband"), this);
    bezirkLabel->setBuddy(bezirk_);
    top->addWidget(bezirkLabel, 0, 0);
    top->addWidget(bezirk_, 0, 1);

    auto makeField = [this](const FieldSpec& s) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(s.objectName));
        // Numeric fields accept only digits; the other fields are only limited in length.
        if (EventDatenForm::IsNumeric(s.field))
            MakeDigitsOnly(edit);
        else
            LimitTextLength(edit);
        watcher_->Watch(edit);
        fields_[s.field] = edit;
        auto* label = new QLabel(QStringFromProgram(s.label), this);
        label->setBuddy(edit);
        return label;
    };
    int row = 1;
    for (const FieldSpec& s : kTop) {
        top->addWidget(makeField(s), row, 0);
        top->addWidget(fields_[s.field], row++, 1);
    }
    top->setColumnStretch(1, 1);

    auto* box = new QGroupBox(QStringLiteral("Kranzlimiten"), this);
    auto* grid = new QGridLayout(box);
    row = 0;
    for (const FieldSpec& s : kKranz) {
        QLabel* label = makeField(s);
        fields_[s.field]->setMaximumWidth(80);
        // For example, entry 5 (Kurs 6) gets row 5 % 4 = 1, label column (5 / 4) * 2 = 2 and edit
        // column 3.
        grid->addWidget(label, row % 4, (row / 4) * 2);
        grid->addWidget(fields_[s.field], row % 4, (row / 4) * 2 + 1);
        ++row;
    }

    schliessen_ = new QPushButton(QStringLiteral("Schliessen"), this);
    schliessen_->setObjectName(QStringLiteral("schliessen"));
    // The dialog's one button is its default: Return closes the way Escape does.
    schliessen_->setDefault(true);
    connect(schliessen_, &QPushButton::clicked, this, &CDlgEventDaten::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(schliessen_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(box);
    layout->addStretch();
    layout->addLayout(buttons);

    // The tab order follows the index order of fields_, that is the Field values, not the grid's
    // visual order.
    QWidget* previous = bezirk_;
    for (QLineEdit* edit : fields_) {
        setTabOrder(previous, edit);
        previous = edit;
    }
    setTabOrder(previous, schliessen_);

    form_.Open();
    // form_.bezirk is one less than the combo index, so bezirk 0 selects the second entry. reject
    // subtracts the same one.
    bezirk_->setCurrentIndex(form_.bezirk + 1);
    for (int f = 0; f < EventDatenForm::kFieldCount; ++f)
        fields_[f]->setText(QStringFromRecord(form_.text[f]));
    resize(390, 320);
    bezirk_->setFocus();
}

// Finds the left widget among the edits by pointer. Widgets that are not edit fields, such as the
// combo, match nothing and are ignored.
void CDlgEventDaten::FieldLeft(QWidget* widget) {
    for (int f = 0; f < EventDatenForm::kFieldCount; ++f) {
        if (fields_[f] != widget) continue;
        form_.text[f] = RecordFromQString(fields_[f]->text());
        form_.FieldLeft(static_cast<EventDatenForm::Field>(f));
    }
}

void CDlgEventDaten::reject() {
    // Closing leaves the field that has the focus: its value is kept too.
    if (QWidget* w = focusWidget()) FieldLeft(w);
    // The district is written into the form only here, just before Close checks it.
    form_.bezirk = bezirk_->currentIndex() - 1;
    // If the form refuses to close, the dialog stays open with focus on the district combo.
    if (!form_.Close()) {
        bezirk_->setFocus();
        return;
    }
    QDialog::reject();
}

}  // namespace korvane
