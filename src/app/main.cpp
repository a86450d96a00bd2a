#include <QApplication>
#include <csignal>

#include "core/AtomicFile.h"
#include "ui/app/KVApp.h"
#include "ui/app/KorvaneApplication.h"

int main(int argc, char** argv) {
    // A save beyond the file-size limit (ulimit -f) then fails with its message and
    // keeps the window with its unsaved work, instead of ending the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGINT and SIGTERM end the window as a kill does (the recovery copy stays for the
    // next start), but leave no temporary file of a save or an output behind.
    korvane::RemoveTemporariesOnSignals();
    korvane::RemoveStaleOutputTemporaries();
    korvane::CKVApp::PrepareGermanLocale();
    korvane::KorvaneApplication app(argc, argv);
    korvane::CKVApp::SetUpApplication();

    korvane::CKVApp kvApp;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!kvApp.InitInstance(arguments)) return kvApp.ExitCode();
    return QApplication::exec();
}
