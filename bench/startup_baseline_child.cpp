// The baselines of the start-up figure, linked with Qt Widgets alone:
//   --empty: an empty QMainWindow of Korvane's size and title, shown and painted.
//   --menu:  the same with Korvane's menu titles in its menu bar and nothing else, so it
//            pays for the fonts of the menu bar as Korvane does.
#include <cstring>

#include "FirstPaintWindow.h"
#include "forms/Commands.h"

int main(int argc, char** argv) {
    QStringList menus;
    if (argc > 1 && std::strcmp(argv[1], "--menu") == 0)
        for (const korvane::MenuInfo& m : korvane::MainMenus()) menus << QString::fromUtf8(m.title);
    korvane::bench::PaintMainWindowAndExit(argc, argv, menus);
}
