/*
 * MakeDigitsOnly lets a line edit accept only the ASCII digits 0–9, and the empty text.
 * FieldLeaveWatcher calls its left_ callback when a watched widget loses focus because the user
 * moved on.
 */
#include "ui/DialogFields.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace korvane {

void MakeDigitsOnly(QLineEdit* edit) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void FieldLeaveWatcher::Watch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool FieldLeaveWatcher::eventFilter(QObject* watched, QEvent* event) {
    // running_ blocks re-entry, so a FocusOut caused by the callback moving focus is ignored. Only
    // tab, backtab, mouse and shortcut moves count. The event always goes on to the base filter.
    if (event->type() == QEvent::FocusOut && !running_) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::MouseFocusReason:
            case Qt::ShortcutFocusReason: {
                running_ = true;
                left_(static_cast<QWidget*>(watched));
                running_ = false;
                break;
            }
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace korvane
