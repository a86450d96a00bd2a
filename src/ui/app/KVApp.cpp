#include "ui/app/KVApp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <optional>
#include <utility>
#include <vector>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/RecentFileList.h"
#include "shell/DesktopIntegration.h"
#include "shell/UnregisterSwitch.h"
#include "ui/adapters/ModuleServices.h"
#include "ui/adapters/QtFileChooser.h"
#include "ui/adapters/QtSettingsStore.h"
#include "ui/adapters/QtUserPrompt.h"
#include "ui/app/MainFrame.h"
#include "ui/app/Resources.h"
#include "ui/dialogs/QtRecordDialogs.h"

namespace korvane {

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine c;
    for (const QString& arg : arguments) {
        QString word;
        if (arg.startsWith(QLatin1Char('-'))) {
            word = arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
        } else if (arg.startsWith(QLatin1Char('/')) && arg.indexOf(QLatin1Char('/'), 1) < 0 &&
                   !QFileInfo::exists(arg)) {
            word = arg.mid(1);
        } else {
            if (c.file.empty()) c.file = QFile::encodeName(arg).toStdString();
            continue;
        }
        if (word.compare(QStringLiteral("nosplash"), Qt::CaseInsensitive) == 0)
            c.splashAllowed = false;
    }
    return c;
}

namespace {

// The program icon in the sizes the user's icon theme gets.
std::vector<XdgIcon> ProgramIcons() {
    std::vector<XdgIcon> icons;
    for (int size : {16, 32, 48, 64, 128}) {
        QFile file(QStringLiteral(":/icons/korvane-%1.png").arg(size));
        if (!file.open(QIODevice::ReadOnly)) continue;
        icons.push_back({size, file.readAll().toStdString()});
    }
    return icons;
}

std::vector<std::string> StdArguments(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& arg : arguments) args.push_back(QFile::encodeName(arg).toStdString());
    return args;
}

}  // namespace

struct CKVApp::Owned {
    // Made only after the uninstall switch has been ruled out: that path must not
    // create the settings file.
    std::optional<QtSettingsStore> settings;
    QtUserPrompt prompt;
    QtFileChooser chooser;
    SystemAppPaths paths;
};

CKVApp::CKVApp() : owned_(std::make_unique<Owned>()) {
    settings_ = nullptr;
    prompt_ = &owned_->prompt;
    chooser_ = &owned_->chooser;
    clock_ = &SystemClock::Instance();
    paths_ = &owned_->paths;
}

CKVApp::CKVApp(SettingsStore& settings, UserPrompt& prompt, FileChooser& chooser,
               const Clock& clock, const AppPaths& paths)
    : settings_(&settings), prompt_(&prompt), chooser_(&chooser), clock_(&clock), paths_(&paths) {}

CKVApp::~CKVApp() {
    // The window refers to the document and the list; it goes first.
    frame_.reset();
}

void CKVApp::PrepareGermanLocale() {
    // Qt reads the system locale from the environment once, at its first use, and its
    // file dialogs format sizes and dates with it. Read it as German (Switzerland),
    // then give the environment back so the C library gets the user's own settings.
    const char* const kVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const char* name : kVariables) {
        saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt);
        qputenv(name, QByteArrayLiteral("de_CH.UTF-8"));
    }
    (void)QLocale::system();
    for (const auto& [name, value] : saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

void CKVApp::InstallGermanTexts() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    auto* qt = new QTranslator(qApp);
    if (qt->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    else
        delete qt;
}

void CKVApp::SetUpApplication() {
    QApplication::setOrganizationName(QStringLiteral("Dornhal Software Engineering"));
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    InstallGermanTexts();
}

bool CKVApp::InitInstance(const QStringList& arguments) {
    EnsureResources();
    // 1-2: the command line and the splash permission.
    commandLine_ = ParseCommandLine(arguments);

    // 5: the uninstall switch ends the program before anything is created.
    if (IsUnregisterSwitch(StdArguments(arguments))) {
        Unregister();
        exitCode_ = 0;
        return false;
    }
    if (!settings_) settings_ = &owned_->settings.emplace();

    // 6: the desktop integration names this program, and the data folder exists.
    {
        SpawnToolRunner tools;
        RegisterDesktopIntegration(DesktopIntegration::ForThisProgram(ProgramIcons()), *settings_,
                                   *prompt_, tools);
        EnsureDataFolder(*paths_);
    }

    // 7: the recent-file list of four entries.
    recent_ = std::make_unique<RecentFileList>(4);
    recent_->Load(*settings_);

    // 8-9: the main window with its document.
    doc_ = std::make_unique<CKVDoc>();
    if (!services_.dialogs) {
        recordDialogs_ = std::make_unique<QtRecordDialogs>(*prompt_, *paths_);
        services_.dialogs = recordDialogs_.get();
    }
    if (!services_.printing || !services_.statistics || !services_.exporting) {
        moduleServices_ =
            std::make_unique<ModuleServices>(*settings_, *prompt_, *chooser_, *paths_);
        if (!services_.printing) services_.printing = moduleServices_.get();
        if (!services_.statistics) services_.statistics = moduleServices_.get();
        if (!services_.exporting) services_.exporting = moduleServices_.get();
        if (!services_.stations) services_.stations = moduleServices_.get();
    }
    // The guide's window comes from the module as well, loaded at the first F1.
    if (!services_.help) {
        if (!moduleServices_)
            moduleServices_ =
                std::make_unique<ModuleServices>(*settings_, *prompt_, *chooser_, *paths_);
        services_.help = moduleServices_.get();
    }
    MainFrameDeps deps{*doc_,     *settings_, *prompt_,
                       *chooser_, *clock_,    *paths_,
                       *recent_,  services_,  commandLine_.splashAllowed};
    frame_ = std::make_unique<CMainFrame>(deps);
    if (owned_) {
        owned_->prompt.SetOwner(frame_.get());
        owned_->chooser.SetOwner(frame_.get());
    }
    // Changes a killed session left are newer than any file, also one named on the
    // command line: they are offered first, and taken instead of that file.
    if (frame_->Recovery().OfferCopies(*prompt_)) {
        frame_->RebuildPanes(true);
    } else if (commandLine_.file.empty()) {
        frame_->Documents().StartEmpty();
        frame_->ShowStartPage();
    } else if (!frame_->Documents().OpenByPath(commandLine_.file, false)) {
        // 10: LoadFile has shown its message; the program ends.
        frame_.reset();
        return false;
    }
    frame_->UpdateTitle();

    // 11: shown and painted at once; then the splash screen over it.
    frame_->ShowInitially();
    frame_->repaint();
    frame_->ShowSplash();
    return true;
}

void CKVApp::Unregister() {
    // The settings file keeps the registered build; the removal takes it out of an
    // existing file but never creates one.
    MemorySettingsStore none;
    SettingsStore* settings = settings_ ? settings_ : &none;
    std::optional<QtSettingsStore> userSettings;
    if (!settings_) {
        userSettings.emplace();
        if (QFile::exists(userSettings->FileName())) settings = &*userSettings;
    }
    SpawnToolRunner tools;
    UnregisterDesktopIntegration(DesktopIntegration::ForThisProgram(ProgramIcons()), *settings,
                                 tools);
    if (userSettings && settings == &*userSettings) userSettings->Sync();
    prompt_->Tell("Korvane deinstalliert.",
                  "Sie können nun das Programmverzeichnis von ihrem Computer entfernen.",
                  PromptIcon::Information);
}

}  // namespace korvane
