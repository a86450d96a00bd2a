// The baselines of the start-up figure, linked with Qt Widgets alone: a main window of
// Korvane's size and title, shown and painted, then the program ends.
//   --empty: an empty QMainWindow.
//   --menu:  the same with Korvane's menu titles in its menu bar and nothing else, so it
//            pays for the fonts of the menu bar as Korvane does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdlib>
#include <cstring>

#include "forms/Commands.h"

int main(int argc, char** argv) {
    const bool menu = argc > 1 && std::strcmp(argv[1], "--menu") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Unbenannt - KRV"));
    if (menu)
        for (const korvane::MenuInfo& m : korvane::MainMenus())
            window.menuBar()->addMenu(QString::fromUtf8(m.title));
    window.resize(1024, 800);
    window.show();
    window.repaint();
    std::_Exit(0);
}
