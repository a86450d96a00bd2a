#pragma once

// The baselines of the start-up figure: a main window of Korvane's size and title, with
// the given menu titles, shown and painted; then the program ends.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringList>
#include <cstdlib>

namespace korvane::bench {

[[noreturn]] inline void PaintMainWindowAndExit(int argc, char** argv, const QStringList& menus) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Unbenannt - KRV"));
    for (const QString& title : menus) window.menuBar()->addMenu(title);
    window.resize(1024, 800);
    window.show();
    window.repaint();
    std::_Exit(0);
}

}  // namespace korvane::bench
