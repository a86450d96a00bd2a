/*
 * Finds the guide page for the widget in focus, and sends F1 from secondary windows to the help
 * command. HilfeSeiteFuer walks from the focus widget up through its parents and asks the topic
 * tables by object name: windows by their window name, other widgets by their pane name.
 * LeiteF1Weiter installs an application-wide event filter owned by the main window.
 */
#include "ui/app/HilfeTaste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "forms/HilfeThemen.h"

namespace korvane {

namespace {

class F1Weiterleitung : public QObject {
public:
    F1Weiterleitung(QWidget* mainWindow, std::function<void()> help)
        : QObject(mainWindow), mainWindow_(mainWindow), help_(std::move(help)) {}

protected:
    // Sees every event of the application, but takes only a bare F1 with no modifier on a widget
    // whose window is not the main window. Returning true swallows the key, so the focused widget
    // does not get it as well; inside the main window, F1 goes through its own action.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto* target = qobject_cast<QWidget*>(watched);
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && target &&
                target->window() != mainWindow_) {
                help_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* mainWindow_;
    std::function<void()> help_;
};

}  // namespace

std::string HilfeSeiteFuer(const QWidget* focus) {
    // A dialog just opened may not have given its focus yet.
    if (!focus) focus = QApplication::activeModalWidget();
    if (!focus) focus = QApplication::activeWindow();
    // The nearest match wins: a pane inside a dialog gives the pane's page before the dialog's.
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        const std::string name = w->objectName().toStdString();
        if (const char* seite = w->isWindow() ? HilfeZuFenster(name) : HilfeZuBereich(name))
            return seite;
    }
    return kHilfeInhalt;
}

void LeiteF1Weiter(QWidget* mainWindow, std::function<void()> help) {
    // The filter's parent is mainWindow, so Qt deletes the filter, and with it the watch, together
    // with that window.
    qApp->installEventFilter(new F1Weiterleitung(mainWindow, std::move(help)));
}

}  // namespace korvane
