/*
 * Shared dialog helpers: two button layouts, a grid that stacks labelled field rows, chained Tab
 * order, a digits-only validator, a text length limit, and a watcher that calls a handler when the
 * user moves the focus out of a field. Every widget made here is parented to the dialog or the
 * field, so Qt deletes it with them.
 */
#include "ui/dialogs/DialogFields.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "ui/adapters/QtText.h"

namespace korvane {

// The box gets stretch 1, so it takes the spare width; the stretch under the buttons keeps them at
// the top of their column.
OkCloseButtons LayOutWithOkAndClose(QDialog* dialog, QWidget* box) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* schliessen = new QPushButton(QStringLiteral("Schliessen"), dialog);
    schliessen->setObjectName(QStringLiteral("schliessen"));
    QObject::connect(schliessen, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(schliessen);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(dialog);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    return {ok, schliessen};
}

// Each call uses row_ and then increments it, so rows stack in call order. For example, three Add
// calls followed by AddUnlabelled put the unlabelled widget on row 3.
void FieldRows::Add(const char* label, QWidget* field, QWidget* extra) {
    auto* l = new QLabel(QStringFromProgram(label), grid_->parentWidget());
    l->setBuddy(field);
    grid_->addWidget(l, row_, 0);
    if (extra) {
        grid_->addWidget(field, row_, 1);
        grid_->addWidget(extra, row_, 2);
    } else {
        // Spans one row and two columns.
        grid_->addWidget(field, row_, 1, 1, 2);
    }
    ++row_;
}

void FieldRows::AddUnlabelled(QWidget* field) {
    grid_->addWidget(field, row_++, 1, 1, 2);
}

// Links each widget to the one before it: {a,b,c} gives setTabOrder(a,b) and then
// setTabOrder(b,c). A list of zero or one widget does nothing.
void ChainTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void LayOutWithActionAndCancel(QDialog* dialog, QWidget* box, const QString& actionText,
                               const QString& actionName) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* action = buttons->addButton(actionText, QDialogButtonBox::AcceptRole);
    action->setObjectName(actionName);
    // As the default button, the action runs when Return is pressed, and the button box forwards
    // it to accept.
    action->setDefault(true);
    QPushButton* abbrechen =
        buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(box);
    layout->addWidget(buttons);
}

namespace {

// The document keeps the numbers as int: a longer number would be cut when stored.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        // An empty field is acceptable, so the field can be cleared.
        if (input.isEmpty()) return Acceptable;
        for (QChar c : input) {
            // Any character that is not an ASCII digit, including a sign or a space, refuses the
            // keystroke.
            if (c.unicode() < u'0' || c.unicode() > u'9') return Invalid;
        }
        bool fits = false;
        // toInt reports an overflow through fits: "2147483647" is accepted, but "2147483648" is
        // refused where int is 32 bits.
        input.toInt(&fits);
        return fits ? Acceptable : Invalid;
    }
};

}  // namespace

void MakeDigitsOnly(QLineEdit* edit) {
    // The validator is parented to the edit and is deleted with it.
    edit->setValidator(new DigitsValidator(edit));
}

void FieldLeaveWatcher::Watch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool FieldLeaveWatcher::eventFilter(QObject* watched, QEvent* event) {
    // running_ lets the re-sent event below pass straight through this filter. It also ignores any
    // focus-out the handler itself causes.
    if (event->type() == QEvent::FocusOut && !running_) {
        // Other reasons, such as window activation, popups or the program moving the focus, fall
        // through and are not treated as leaving.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::MouseFocusReason:
            case Qt::ShortcutFocusReason: {
                running_ = true;
                // The field finishes its own focus-out first (a line edit drops its
                // selection there), so that a handler giving the focus back to it
                // leaves the field as the handler set it.
                QCoreApplication::sendEvent(watched, event);
                left_(static_cast<QWidget*>(watched));
                running_ = false;
                // Swallows the original delivery, because the field has already received this
                // event through sendEvent; otherwise it would get the focus-out twice.
                return true;
            }
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LimitTextLength(QLineEdit* edit) {
    // The limit is 60 characters, and it applies to both typing and pasting.
    edit->setMaxLength(kMaxTextLength);
}

}  // namespace korvane
