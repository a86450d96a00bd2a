#pragma once

#include <QStringList>
#include <memory>
#include <string>

#include "forms/UiServices.h"

class QTranslator;

namespace korvane {

class AppPaths;
class CKVDoc;
class CMainFrame;
class Clock;
class FileChooser;
class ModuleServices;
class RecentFileList;
class SettingsStore;
class UserPrompt;

// What the command line asks for.
struct CommandLine {
    std::string file;           // the first argument that is not a switch
    bool splashAllowed = true;  // a normal start shows the splash screen
};

// The command line without the program path. Switches begin with '-', or with '/' when
// the rest is a single word that names no existing file (so "/home/x.krv" is a file).
// "nosplash" suppresses the splash screen.
CommandLine ParseCommandLine(const QStringList& arguments);

// Start-up: command line, settings store, recent-file list of four, the main window
// with a new document or the file named on the command line.
class CKVApp {
public:
    // Production: the user's settings file, Qt prompts and file dialogs, the system clock
    // and program folder.
    CKVApp();
    // For tests: everything given. The desktop integration is the real one, in the
    // folders the environment names (HOME, XDG_DATA_HOME, ...).
    CKVApp(SettingsStore& settings, UserPrompt& prompt, FileChooser& chooser, const Clock& clock,
           const AppPaths& paths);
    ~CKVApp();

    // The services of the window (record dialogs, printing, statistics, export); set
    // before InitInstance. Those not set are the Qt ones (printing, statistics and export
    // from their module, loaded at first use).
    UiServices& Services() { return services_; }

    // Runs the start-up; false when the program should end at once: after the
    // uninstall switch, or when a file on the command line could not be loaded.
    bool InitInstance(const QStringList& arguments);
    // The program's exit status when InitInstance returned false.
    int ExitCode() const { return exitCode_; }

    CMainFrame* MainFrame() const { return frame_.get(); }
    CKVDoc& Document() { return *doc_; }
    RecentFileList& Recent() { return *recent_; }

    // Qt's system locale as German (Switzerland), also where the user's is not; before
    // the QApplication exists.
    static void PrepareGermanLocale();
    // German texts of Qt's own dialogs and a "C" number format for printf texts.
    static void InstallGermanTexts();
    // The names the settings file is found by, then the German texts; once the
    // QApplication exists.
    static void SetUpApplication();

private:
    // The uninstall switch: removes the desktop integration and says so.
    void Unregister();

    struct Owned;
    std::unique_ptr<Owned> owned_;
    SettingsStore* settings_;
    UserPrompt* prompt_;
    FileChooser* chooser_;
    const Clock* clock_;
    const AppPaths* paths_;
    UiServices services_;
    std::unique_ptr<RecordDialogs> recordDialogs_;
    std::unique_ptr<ModuleServices> moduleServices_;  // printing, statistics, export unless given
    std::unique_ptr<CKVDoc> doc_;
    std::unique_ptr<RecentFileList> recent_;
    std::unique_ptr<CMainFrame> frame_;
    CommandLine commandLine_;
    int exitCode_ = 1;
};

}  // namespace korvane
