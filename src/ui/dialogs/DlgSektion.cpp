/*
 * The club dialog lays out its line edits from kFields and keeps each edit and label under its
 * SektionForm field in fields_ and labels_. ToForm copies the editable texts into the form before
 * each form operation (OK, or leaving Kursbestand), and Apply either accepts the dialog or writes
 * the form back with FromForm and moves the focus. The club number has an input mask and is read
 * and written place by place, with '_' for open places. The points fields are hidden when the form
 * has no points.
 */
#include "ui/dialogs/DlgSektion.h"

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
using F = SektionForm;
// One edit: its form field, its label text, its object name and its grid cell; the label goes at
// column, the edit at column + 1.
struct FieldSpec {
    F::Field field;
    const char* label;
    const char* objectName;
    int row, column;
};
// In tab order; the computed fields are read-only.
constexpr FieldSpec kFields[] = {
    {F::kVereinsnummer, "Vereinsnummer", "vereinsnummer", 0, 0},
    {F::kName, "Sektionsname", "sektionsname", 1, 0},
    {F::kKursbestand, "Kursteilnehmer", "kursteilnehmer", 2, 0},
    {F::kOpPoints, "Punkte OP", "punkteOP", 3, 0},
    {F::kFsPoints, "Punkte FS", "punkteFS", 4, 0},
    {F::kWettkampf, "Teilnehmer", "teilnehmer", 2, 2},
    {F::kZaehlresultate, "Zählresultate", "zaehlresultate", 3, 2},
    {F::kWsPoints, "Punkte WS", "punkteWS", 4, 2},
};
// Every place of the club number takes a digit or stays open ("_").
const QString kMask = QStringLiteral("9.99.9.99.999;_");
}  // namespace

std::string CDlgSektion::VereinsnummerOf(const QLineEdit* edit) {
    // displayText keeps the mask's dots and a '_' at every open place, unlike text(), so the form
    // gets the full masked string.
    return RecordFromQString(edit->displayText());
}

void CDlgSektion::ShowVereinsnummer(QLineEdit* edit, const std::string& value) {
    // Place by place: setText() would move the digits behind an open place ("_")
    // forward into it.
    edit->clear();
    // The mask without its blank part after ';'. Only positions where both the mask has '9' and
    // the value has a digit are written; for a value "1._3" the '_' at index 2 is skipped, so that
    // place stays open.
    const QString mask = kMask.left(kMask.indexOf(QLatin1Char(';')));
    for (int i = 0; i < mask.size() && i < static_cast<int>(value.size()); ++i) {
        const char c = value[static_cast<size_t>(i)];
        if (mask[i] != QLatin1Char('9') || c < '0' || c > '9') continue;
        // Selecting the one place makes insert overwrite just it.
        edit->setSelection(i, 1);
        edit->insert(QString(QLatin1Char(c)));
    }
    edit->setCursorPosition(0);
}

CDlgSektion::CDlgSektion(CKVDoc& doc, UserPrompt& prompt, int sektionId, QWidget* parent)
    : QDialog(parent), form_(doc, prompt, sektionId) {
    setObjectName(QStringLiteral("sektion"));
    setWindowTitle(QStringLiteral("Sektionen erfassen / editieren"));
    auto* watcher = new FieldLeaveWatcher(this, [this](QWidget* w) {
        // Only the Kursbestand field is watched. ToForm runs first, so the form judges the texts
        // as they are now.
        if (w != fields_[F::kKursbestand]) return;
        ToForm();
        Apply(form_.KursbestandLeft());
    });

    auto* box = new QGroupBox(QStringLiteral("Sektion"), this);
    auto* grid = new QGridLayout(box);
    for (const FieldSpec& s : kFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(s.objectName));
        auto* label = new QLabel(QStringFromProgram(s.label), box);
        label->setBuddy(edit);
        fields_[s.field] = edit;
        labels_[s.field] = label;
        grid->addWidget(label, s.row, s.column);
        grid->addWidget(edit, s.row, s.column + 1);
        // Only the editable counts take digits only; the computed ones are read-only, and the name
        // is length-limited.
        if (s.field == F::kKursbestand || s.field == F::kOpPoints || s.field == F::kFsPoints)
            MakeDigitsOnly(edit);
        if (s.field == F::kWettkampf || s.field == F::kZaehlresultate || s.field == F::kWsPoints)
            edit->setReadOnly(true);
        if (s.field != F::kVereinsnummer && s.field != F::kName) edit->setMaximumWidth(80);
        if (s.field == F::kName) LimitTextLength(edit);
    }
    // The name is placed again, spanning columns 1 to 3.
    grid->addWidget(fields_[F::kName], 1, 1, 1, 3);
    fields_[F::kVereinsnummer]->setInputMask(kMask);
    // Wide enough for a fully typed number, plus 20 pixels.
    fields_[F::kVereinsnummer]->setMinimumWidth(
        fields_[F::kVereinsnummer]->fontMetrics().horizontalAdvance(
            QStringLiteral("0.00.0.00.000")) +
        20);
    watcher->Watch(fields_[F::kKursbestand]);

    const OkCloseButtons buttons = LayOutWithOkAndClose(this, box);
    ok_ = buttons.ok;
    QPushButton* schliessen = buttons.schliessen;
    connect(ok_, &QPushButton::clicked, this, &CDlgSektion::OnOk);

    // The tab order follows kFields, then OK, then Schliessen.
    QWidget* previous = nullptr;
    for (const FieldSpec& s : kFields) {
        if (previous) setTabOrder(previous, fields_[s.field]);
        previous = fields_[s.field];
    }
    setTabOrder(previous, ok_);
    setTabOrder(ok_, schliessen);

    if (!form_.withPoints) {
        for (int f = 0; f < F::kNone; ++f) {
            if (!F::IsPointsField(static_cast<F::Field>(f))) continue;
            fields_[f]->hide();
            labels_[f]->hide();
        }
    }
    // The Outcome of opening the form fills the fields and sets the first focus.
    Apply(form_.Open());
    resize(430, 210);
}

void CDlgSektion::ToForm() {
    form_.vereinsnummer = VereinsnummerOf(fields_[F::kVereinsnummer]);
    form_.name = RecordFromQString(fields_[F::kName]->text());
    // The read-only computed fields are not read back; FromForm writes them from the form.
    form_.kursbestand = RecordFromQString(fields_[F::kKursbestand]->text());
    form_.oppoints = RecordFromQString(fields_[F::kOpPoints]->text());
    form_.fspoints = RecordFromQString(fields_[F::kFsPoints]->text());
}

void CDlgSektion::FromForm() {
    ShowVereinsnummer(fields_[F::kVereinsnummer], form_.vereinsnummer);
    fields_[F::kName]->setText(QStringFromRecord(form_.name));
    const std::pair<F::Field, const std::string*> numbers[] = {
        {F::kKursbestand, &form_.kursbestand},
        {F::kOpPoints, &form_.oppoints},
        {F::kFsPoints, &form_.fspoints},
        {F::kWettkampf, &form_.wettkampf},
        {F::kZaehlresultate, &form_.zaehlresultate},
        {F::kWsPoints, &form_.wspoints},
    };
    for (const auto& [f, text] : numbers) fields_[f]->setText(QStringFromRecord(*text));
}

void CDlgSektion::Apply(const SektionForm::Outcome& o) {
    if (o.close) {
        // A closing Outcome accepts the dialog.
        accept();
        return;
    }
    FromForm();
    if (o.focus != F::kNone) {
        fields_[o.focus]->setFocus();
        // The text is selected only when the Outcome asks, so typing replaces it.
        if (o.select) fields_[o.focus]->selectAll();
    }
}

void CDlgSektion::OnOk() {
    // The texts go to the form before Ok checks them.
    ToForm();
    Apply(form_.Ok());
}

}  // namespace korvane
