/*
 * Shows the program's messages and text input as Qt dialogs. BuildBox turns a PromptMessage into a
 * QMessageBox with title, icon, bold heading over the text, German button labels, default and
 * escape buttons, an optional check box and a minimum width. Show places the box over Parent(),
 * runs it with an arrow cursor and maps the clicked standard button back to a PromptAnswer. Input
 * runs a QInputDialog and gives its text, or nothing on cancel.
 */
#include "ui/adapters/QtUserPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "ui/adapters/QtText.h"

namespace korvane {

namespace {

// Exclamation maps to Warning and Error to Critical; a value outside the enumeration gets no icon.
QMessageBox::Icon ToQtIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Information:
            return QMessageBox::Information;
        case PromptIcon::Question:
            return QMessageBox::Question;
        case PromptIcon::Exclamation:
            return QMessageBox::Warning;
        case PromptIcon::Error:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A value outside the enumeration falls back to Ok.
QMessageBox::StandardButton ToQtButton(PromptAnswer a) {
    switch (a) {
        case PromptAnswer::Ok:
            return QMessageBox::Ok;
        case PromptAnswer::Yes:
            return QMessageBox::Yes;
        case PromptAnswer::No:
            return QMessageBox::No;
        case PromptAnswer::Cancel:
            return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

}  // namespace

std::unique_ptr<QMessageBox> QtUserPrompt::BuildBox(const PromptMessage& m, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(owner);
    // The window title is always the program's title; the message's own heading goes into the
    // body.
    box->setWindowTitle(QStringFromProgram(kAppTitle));
    box->setIcon(ToQtIcon(m.icon));
    // Without a heading the text is the box's main text. With one, the heading is shown bold as
    // rich text, HTML-escaped so that a character like "<" shows as itself, and the text moves to
    // the informative line below.
    if (m.heading.empty()) {
        box->setText(QStringFromProgram(m.text));
    } else {
        box->setText(
            QStringLiteral("<b>%1</b>").arg(QStringFromProgram(m.heading).toHtmlEscaped()));
        box->setTextFormat(Qt::RichText);
        box->setInformativeText(QStringFromProgram(m.text));
    }
    struct Btn {
        PromptAnswer answer;
        const char* text;
    };
    std::vector<Btn> buttons;
    switch (m.buttons) {
        case PromptButtons::Ok:
            // "&Ja" and "&Nein" give Alt+J and Alt+N shortcuts; "OK" has none.
            buttons = {{PromptAnswer::Ok, "OK"}};
            break;
        case PromptButtons::YesNo:
            buttons = {{PromptAnswer::Yes, "&Ja"}, {PromptAnswer::No, "&Nein"}};
            break;
        case PromptButtons::YesNoCancel:
            buttons = {{PromptAnswer::Yes, "&Ja"},
                       {PromptAnswer::No, "&Nein"},
                       {PromptAnswer::Cancel, "Abbrechen"}};
            break;
    }
    for (const Btn& b : buttons) {
        // Each button is a standard button, so standardButton on the clicked one maps back to the
        // answer; only its label is replaced.
        QPushButton* pb = box->addButton(ToQtButton(b.answer));
        pb->setText(QStringFromProgram(b.text));
        // A default answer that matches none of the offered buttons leaves Qt's own default
        // button.
        if (b.answer == m.defaultAnswer) box->setDefaultButton(pb);
    }
    // Escape (and the close box) answer Cancel when offered, else No, else OK.
    if (m.buttons == PromptButtons::YesNoCancel)
        box->setEscapeButton(QMessageBox::Cancel);
    else if (m.buttons == PromptButtons::YesNo)
        box->setEscapeButton(QMessageBox::No);
    // The check box gets the box as its parent, so it lives and dies with the box.
    if (!m.checkBoxText.empty()) {
        auto* cb = new QCheckBox(QStringFromProgram(m.checkBoxText), box.get());
        cb->setChecked(m.checkBoxChecked);
        box->setCheckBox(cb);
    }
    // Qt sizes a box to its heading; the longer text below gets room of its own.
    box->setStyleSheet(
        m.wide ? QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 520px; }")
               : QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 340px; }"));
    return box;
}

QWidget* QtUserPrompt::Parent() const {
    // Over an open dialog the box belongs to the dialog, so that closing the box gives
    // the focus back to the dialog rather than to the window behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // With no modal widget open, the owner is used; without one the box opens as a top-level
    // window.
    return owner_ ? owner_.data() : nullptr;
}

PromptResult QtUserPrompt::Show(const PromptMessage& m) {
    const std::unique_ptr<QMessageBox> box = BuildBox(m, Parent());
    // An arrow cursor overrides any wait cursor while the box is open, and the previous cursor
    // comes back afterwards.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box->exec();
    QApplication::restoreOverrideCursor();
    PromptResult r;
    // The answer starts as the default answer, so a box closed without any recognised standard
    // button returns the default.
    r.answer = m.defaultAnswer;
    switch (box->standardButton(box->clickedButton())) {
        case QMessageBox::Ok:
            r.answer = PromptAnswer::Ok;
            break;
        case QMessageBox::Yes:
            r.answer = PromptAnswer::Yes;
            break;
        case QMessageBox::No:
            r.answer = PromptAnswer::No;
            break;
        case QMessageBox::Cancel:
            r.answer = PromptAnswer::Cancel;
            break;
        default:
            break;
    }
    // A box without a check box reports it as unchecked.
    r.checkBoxChecked = box->checkBox() && box->checkBox()->isChecked();
    return r;
}

std::optional<std::string> QtUserPrompt::Input(const InputRequest& request) {
    QInputDialog dlg(Parent());
    // An empty title falls back to the program's title.
    dlg.setWindowTitle(request.title.empty() ? QStringFromProgram(kAppTitle)
                                             : QStringFromProgram(request.title));
    dlg.setLabelText(QStringFromProgram(request.text));
    dlg.setTextValue(QStringFromProgram(request.preset));
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // Only an accepted dialog returns text, converted to UTF-8; that text may be empty.
    return dlg.textValue().toStdString();
}

}  // namespace korvane
