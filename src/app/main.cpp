#include <QApplication>
#include <csignal>

#include "ui/app/KVApp.h"
#include "ui/app/KorvaneApplication.h"

int main(int argc, char** argv) {
    // A save beyond the file-size limit (ulimit -f) then fails with its message and
    // keeps the window with its unsaved work, instead of ending the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    korvane::CKVApp::PrepareGermanLocale();
    korvane::KorvaneApplication app(argc, argv);
    korvane::CKVApp::SetUpApplication();

    korvane::CKVApp kvApp;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!kvApp.InitInstance(arguments)) return kvApp.ExitCode();
    return QApplication::exec();
}
