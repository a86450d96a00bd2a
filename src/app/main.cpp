#include <QApplication>

#include "ui/app/KVApp.h"

int main(int argc, char** argv) {
    korvane::CKVApp::PrepareGermanLocale();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Dornhal Software Engineering"));
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    korvane::CKVApp::InstallGermanTexts();

    korvane::CKVApp kvApp;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!kvApp.InitInstance(arguments)) return kvApp.ExitCode();
    return QApplication::exec();
}
