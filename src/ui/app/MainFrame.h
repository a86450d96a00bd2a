#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "forms/CommandState.h"
#include "forms/DocumentCommands.h"
#include "forms/DocumentRecovery.h"
#include "forms/DocumentSteps.h"
#include "forms/LivePage.h"
#include "forms/UiServices.h"
#include "forms/WindowPlacement.h"
#include "ui/panes/ViewHost.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;

namespace korvane {

class AppPaths;
class CKVDoc;
class CAnzeigeWindow;
class CKVView;
class CViewList;
class Clock;
class ListPane;
class StartPage;
class DownloadProgress;
class FileChooser;
class LockIndicators;
class RecentFileList;
class RequestRunner;
class SettingsStore;
class UserPrompt;
class WaitCursor;
class WindowStationHost;
struct NetworkContext;

// What the main window works with; CKVApp owns all of it.
struct MainFrameDeps {
    CKVDoc& doc;
    SettingsStore& settings;
    UserPrompt& prompt;
    FileChooser& chooser;
    const Clock& clock;
    const AppPaths& paths;
    RecentFileList& recent;
    UiServices services;
    bool splashAllowed = true;
    // The progress window of the installer download; null: the window's own.
    DownloadProgress* downloadProgress = nullptr;
    // Where network requests run; null: on a worker thread under the wait cursor.
    RequestRunner* requestRunner = nullptr;
    // When the recovery copy of unsaved changes is written.
    RecoveryDelays recovery{};
};

// The program's one top-level window: menu bar, toolbar "Standard", status bar and the
// splitter with the navigation tree and the list pane. It routes the commands, decides
// which are enabled (CommandState), keeps its placement (WindowPlacement) and runs the
// close sequence; the file commands live in DocumentCommands.
class CMainFrame : public QMainWindow, public ViewHost {
    Q_OBJECT
public:
    explicit CMainFrame(MainFrameDeps deps, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Shows the window as placed, maximized when it was closed so.
    void ShowInitially();
    // The start page in place of the panes, at a start without a file: a new competition
    // in guided steps, the sample, a file, the files opened last. Opening or starting a
    // competition puts the panes back.
    void ShowStartPage();
    StartPage* Start() const { return startPage_; }  // null while the panes show
    // The splash screen, when the command line allows it; its closing runs the
    // automatic update check.
    void ShowSplash();

    DocumentCommands& Documents() { return documents_; }
    DocumentRecovery& Recovery() { return *recovery_; }
    // The document's steps: every change that is made goes through Commit here, on the
    // window's thread (an entry station's too).
    DocumentSteps& Steps() { return steps_; }
    LivePage& Live() { return *live_; }
    CKVView* Tree() const { return tree_; }
    CViewList* List() const { return list_; }
    ListPane* ListFrame() const { return listPane_; }
    QAction* Action(int id) const;
    QMenu* RecentMenu() const { return recentMenu_; }
    QToolBar* Toolbar() const { return toolbar_; }
    QLabel* StatusMessage() const { return statusMessage_; }
    const StoredPlacement& PlacementAtStart() const { return placementAtStart_; }
    const std::string& DataFolder() const { return dataFolder_; }

    // Rebuilds the tree and refills the list (forcing new columns after a load).
    void RebuildPanes(bool force);
    // Window title "<document title> - KRV", "KRV" alone without a document title.
    void UpdateTitle();
    // "Ranglisten anzeigen": the settings box, then the display (one at a time).
    void ShowAnzeige();
    // The status bar's warning while the recovery copy fails, and its message once.
    void ShowRecoveryState();
    // The message once a run of failures of the live page.
    void ShowLivePageState();
    // Applies the command enabling to every action.
    void UpdateCommandUi();
    CommandContext CurrentCommandContext() const;

    // ViewHost
    CKVDoc* Document() override { return &doc_; }
    UserPrompt& Prompt() override { return prompt_; }
    QWidget* Owner() override { return this; }
    RecordDialogs* Dialogs() override { return services_.dialogs; }
    void RebuildTree() override;
    // A station's entry as one step of the history; the journal's sequence number to wait
    // for.
    std::optional<uint64_t> CommitStationStep(const std::string& name);
    void FillList() override;
    void RefreshListRow(int id) override;
    void CommandStateChanged() override { UpdateCommandUi(); }
    void RunCommand(int id) override;
    bool IsEnabled(int id) override;
    // Whether the window has bound a handler to the command.
    bool HasHandler(int id) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreatePanes();
    // The start page and what its choices do; after each, the page stays only while
    // nothing is open.
    void HideStartPage();
    bool NothingOpen() const;
    void AfterStartChoice();
    // "Neues Wettschiessen...": the guide, and at its end the new competition saved.
    void NeuesWettschiessen();
    // "Beispiel öffnen": the sample competition the program carries, as a copy.
    void OpenBeispiel();
    void CreateStatusBar();
    // The handler of every command, one Bind each.
    void BindCommands();
    void Bind(int id, std::function<void()> run);
    // A handler that needs one of the window's services; it runs only with the service.
    template <typename Service>
    void Bind(int id, Service* UiServices::*service,
              std::type_identity_t<std::function<void(Service&)>> run);
    void CreateActions();
    void CreateMenusAndToolbar();
    void ApplyLook();
    void PlaceWindow();
    void SaveSettings();
    void FillRecentMenu();
    void SwitchPane();
    void RecordCommand(RecordDialogs& dialogs, int id);
    // "Rückgängig" and "Wiederherstellen": the document as it was, the panes refilled.
    void UndoRedo(bool redo);
    void EventDataCommand(RecordDialogs& dialogs);
    void Customize();
    // "Live-Seite...": its settings box; the settings go to the store and the page.
    void LivePageBox();
    // After a command and on the timer: the recovery copy and the live page look at the
    // document.
    void CheckBackgroundWrites();
    // Tells `pending` (emptied) under `heading`, unless a dialog is open.
    void TellWhenFree(std::string& pending, const char* heading);
    void OnFocusChanged(QWidget* old, QWidget* now);
    NetworkContext& Network();

    CKVDoc& doc_;
    SettingsStore& settings_;
    UserPrompt& prompt_;
    FileChooser& chooser_;
    const Clock& clock_;
    const AppPaths& paths_;
    RecentFileList& recent_;
    UiServices services_;
    bool splashAllowed_;
    DownloadProgress* downloadProgress_;
    RequestRunner* requestRunner_;
    std::unique_ptr<RequestRunner> ownRunner_;
    std::unique_ptr<DownloadProgress> ownProgress_;
    std::unique_ptr<NetworkContext> network_;
    std::vector<std::unique_ptr<WaitCursor>> busyCursors_;  // the file commands' busy scopes

    std::string dataFolder_;
    StoredPlacement placementAtStart_;
    DocumentSteps steps_;
    DocumentCommands documents_;
    std::unique_ptr<DocumentRecovery> recovery_;
    std::unique_ptr<LivePage> live_;
    // The stations' way onto the document; the panes follow their entries a moment later
    // (many entries in a row refresh them once).
    WindowStationHost* stationHost_ = nullptr;
    QTimer* stationRefresh_ = nullptr;

    QStackedWidget* centre_ = nullptr;  // the panes, or the start page
    StartPage* startPage_ = nullptr;
    QSplitter* splitter_ = nullptr;
    CKVView* tree_ = nullptr;
    ListPane* listPane_ = nullptr;  // the list with its search field
    CViewList* list_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::vector<std::string> recentShown_;  // the entries the recent-file menu holds
    QLabel* statusMessage_ = nullptr;
    QLabel* recoveryWarning_ = nullptr;
    QPointer<CAnzeigeWindow> anzeige_;
    std::string recoveryNotice_;  // a failure still to be told
    std::string livePageNotice_;  // the same of the live page
    LockIndicators* indicators_ = nullptr;
    std::map<int, QAction*> actions_;
    std::map<int, std::function<void()>> handlers_;
    ActivePane activePane_ = ActivePane::Tree;
    bool splashShown_ = false;
    bool panesPlaced_ = false;
    QString platformStyle_;
};

}  // namespace korvane
