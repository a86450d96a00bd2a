/*
 * Registers the two print font files from one folder with Qt's application fonts, once per
 * process, and keeps a message for the user if a file is missing or unreadable. Once() holds that
 * outcome and the registered family; LoadPrintFont and PrintFontFamily both read it, so whichever
 * runs first does the loading.
 */
#include "printing/qt/PrintFont.h"

#include <QFontDatabase>
#include <QStringList>
#include <mutex>

namespace korvane {

namespace {

constexpr const char* kFontFiles[] = {"LiberationSans-Regular.ttf", "LiberationSans-Italic.ttf"};
constexpr const char* kFontPackage = "fonts-liberation2";

struct Loaded {
    std::optional<std::string> fehler;
    QString family = QStringLiteral("Liberation Sans");
};

// Stops at the first file that fails, so the message names that file; the family is that of the
// last file registered, or the default when none was.
Loaded LoadFrom(const std::string& folder) {
    Loaded loaded;
    for (const char* name : kFontFiles) {
        const std::string path = folder + "/" + name;
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
        const QStringList families =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            loaded.fehler = "Die Schrift für den Druck fehlt oder ist nicht lesbar: " + path +
                            ". Bitte das Paket „" + kFontPackage +
                            "“ installieren; ohne diese Schrift wird nichts gedruckt.";
            return loaded;
        }
        loaded.family = families.front();
    }
    return loaded;
}

const Loaded& Once() {
    static std::once_flag flag;
    static Loaded loaded;
    // call_once makes concurrent first callers wait for a single load; every later call returns
    // that stored outcome without retrying.
    std::call_once(flag, [] { loaded = LoadFrom(PrintFontFolder()); });
    return loaded;
}

}  // namespace

std::string PrintFontFolder() {
    return KORVANE_PRINT_FONT_DIR;
}

std::optional<std::string> LoadPrintFontFrom(const std::string& folder) {
    return LoadFrom(folder).fehler;
}

std::optional<std::string> LoadPrintFont() {
    return Once().fehler;
}

QString PrintFontFamily() {
    return Once().family;
}

}  // namespace korvane
