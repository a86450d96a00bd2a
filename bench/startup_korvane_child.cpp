// Korvane's start-up up to the first painted main window, as a program of its own that is
// linked like `korvane`: the dynamic loader's work is part of the figure. It runs the
// start of main() (German locale and texts, settings file, CKVApp with an empty
// competition, no splash screen) and ends once the window is painted. bench_ui starts it.
//   --empty: an empty QMainWindow instead, in this program linked as Korvane is (the
//            baseline the start-up figure had before the lean baseline programs).
#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "FirstPaintWindow.h"
#include "ui/app/KVApp.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--empty") == 0)
        korvane::bench::PaintMainWindowAndExit(argc, argv, {});
    korvane::CKVApp::PrepareGermanLocale();
    QApplication app(argc, argv);
    korvane::CKVApp::SetUpApplication();
    korvane::CKVApp kvApp;
    if (!kvApp.InitInstance({QStringLiteral("-nosplash")})) return 1;  // shown and painted
    std::_Exit(0);
}
