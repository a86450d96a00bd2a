#include "ui/panes/ListPane.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/panes/ViewList.h"

namespace korvane {

ListPane::ListPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("listPaneFrame"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("suchfeld"));
    field_->setPlaceholderText(QStringLiteral("Suchen"));
    field_->setAccessibleName(QStringLiteral("Suchen"));
    // The clear button comes with the first search: its icon is looked up in the icon
    // theme, which would hold up the start for a field that starts hidden.
    field_->hide();
    field_->installEventFilter(this);
    list_ = new CViewList(this);
    list_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(field_);
    layout->addWidget(list_, 1);
    setFocusProxy(list_);
    connect(field_, &QLineEdit::textChanged, list_, &CViewList::SetSearchText);
    connect(list_, &CViewList::SearchDropped, this, &ListPane::HideField);
}

void ListPane::OpenSearch() {
    if (field_->isHidden()) {
        list_->BeginSearch();
        field_->setClearButtonEnabled(true);
        field_->show();
    }
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void ListPane::CloseSearch() {
    HideField();
    list_->EndSearch();
    list_->setFocus(Qt::OtherFocusReason);
}

void ListPane::DropSearch() {
    list_->DropSearch();  // hides the field through SearchDropped
}

void ListPane::HideField() {
    const bool hadFocus = field_->hasFocus();
    {
        const QSignalBlocker block(field_);  // the list clears its search itself
        field_->clear();
    }
    field_->hide();
    if (hadFocus) list_->setFocus(Qt::OtherFocusReason);
}

bool ListPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
    if (watched == list_) {
        // Escape ends the search from the rows found as well.
        if (key->key() != Qt::Key_Escape || field_->isHidden()) return false;
        CloseSearch();
        return true;
    }
    if (watched != field_) return false;
    switch (key->key()) {
        case Qt::Key_Escape:
            CloseSearch();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // On to the rows found, the first one unless the user picked one before.
            if (!list_->currentIndex().isValid() && list_->model()->rowCount() > 0)
                list_->setCurrentIndex(list_->model()->index(0, 0));
            list_->setFocus(Qt::OtherFocusReason);
            return true;
        default:
            return false;
    }
}

}  // namespace korvane
