#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>

class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace korvane {

// The layout of the section and group dialogs: their box on the left, "OK" (the default
// button) above "Schliessen" (rejects the dialog) on the right. The caller connects "OK".
struct OkCloseButtons {
    QPushButton* ok;
    QPushButton* schliessen;
};
OkCloseButtons LayOutWithOkAndClose(QDialog* dialog, QWidget* box);

// The choice dialogs (printing, export): their box above a row of the accepting button
// (the default, named `actionName`) and "Abbrechen".
void LayOutWithActionAndCancel(QDialog* dialog, QWidget* box, const QString& actionText,
                               const QString& actionName);

// Rows of labelled fields in a grid, one after another: the label (its field's buddy, a
// UTF-8 program text) in column 0, the field across columns 1 and 2, or the field in 1
// and a second widget in 2.
class FieldRows {
public:
    explicit FieldRows(QGridLayout* grid) : grid_(grid) {}
    void Add(const char* label, QWidget* field, QWidget* extra = nullptr);
    // A field that names itself (a check box), under the fields.
    void AddUnlabelled(QWidget* field);

private:
    QGridLayout* grid_;
    int row_ = 0;
};

// The Tab key visits the widgets in this order.
void ChainTabOrder(std::initializer_list<QWidget*> order);

// Numeric edit fields take digits alone, up to what an int holds: a keystroke that would
// pass it is refused (QIntValidator would also take a sign).
void MakeDigitsOnly(QLineEdit* edit);

// Text fields take at most this many characters (typed or pasted): a name twice as long as
// the longest club names still prints, and nothing pasted by mistake lands in the file.
inline constexpr int kMaxTextLength = 60;
void LimitTextLength(QLineEdit* edit);

// The one rule of every record dialog for "the user left a field": `left` is called when
// one of the watched widgets loses the focus to another widget of the dialog by the
// user's hand (Tab, Shift+Tab, a click, a mnemonic). Return does not move the focus, so
// it runs the default button without "leaving" the field first; a message box, a list
// popup or another window taking the focus does not count either, nor does the program
// moving the focus (the dialog showing its form's state) or closing the dialog. The
// handler runs after the field has taken its focus-out; it may show messages and move the
// focus: it is not entered again while it runs.
class FieldLeaveWatcher : public QObject {
public:
    FieldLeaveWatcher(QObject* parent, std::function<void(QWidget*)> left)
        : QObject(parent), left_(std::move(left)) {}
    void Watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> left_;
    bool running_ = false;
};

}  // namespace korvane
