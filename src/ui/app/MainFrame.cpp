/*
 * Builds and runs the main window: the tree and list panes (or the start page in their place), the
 * menus, toolbar and status bar from the command tables, and the dispatch of every command. Each
 * command id maps to an action built from CommandInfo and to a handler in handlers_. RunCommand
 * checks that the command is enabled, names the step, runs the handler, commits the changes as one
 * history step and refreshes the title and the command states. The document, settings, prompt and
 * other services are shared by reference from MainFrameDeps, and file commands go through
 * documents_, whose callbacks rebuild the panes, set wait cursors and reset or mark the history. A
 * timer polls the recovery copy and the live page and reports their failures.
 */
#include "ui/app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "core/AppPaths.h"
#include "core/AtomicFile.h"
#include "core/KVDoc.h"
#include "core/RecentFileList.h"
#include "core/SettingsKeys.h"
#include "core/UserPrompt.h"
#include "forms/Commands.h"
#include "forms/NeuesWettschiessen.h"
#include "forms/RankingFigures.h"
#include "masterdata/MasterData.h"
#include "network/MasterDataDownload.h"
#include "network/NetworkContext.h"
#include "network/UpdateCheck.h"
#include "ui/adapters/QtRequestRunner.h"
#include "ui/adapters/QtText.h"
#include "ui/adapters/WaitCursor.h"
#include "ui/app/AboutDlg.h"
#include "ui/app/AnzeigeWindow.h"
#include "ui/app/DlgAnpassen.h"
#include "ui/app/HilfeTaste.h"
#include "ui/app/LockIndicators.h"
#include "ui/app/Resources.h"
#include "ui/app/SplashWnd.h"
#include "ui/app/StartPage.h"
#include "ui/app/WindowStationHost.h"
#include "ui/dialogs/DlgAnmeldungenImport.h"
#include "ui/dialogs/DlgAnzeige.h"
#include "ui/dialogs/DlgDownloading.h"
#include "ui/dialogs/DlgLiveSeite.h"
#include "ui/dialogs/DlgNeuesWettschiessen.h"
#include "ui/dialogs/DlgResultate.h"
#include "ui/dialogs/DlgResultateImport.h"
#include "ui/dialogs/DlgZusammenfuehren.h"
#include "ui/panes/KVView.h"
#include "ui/panes/ListPane.h"
#include "ui/panes/ViewList.h"

namespace korvane {

namespace {
// Empty when the platform names no documents folder; otherwise the folder in the local 8-bit
// encoding with a trailing '/'.
std::string DocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? std::string() : QFile::encodeName(folder).toStdString() + '/';
}
}  // namespace

namespace {

// True when w is the pane or lies anywhere below it; a null w gives false.
bool IsInside(const QWidget* w, const QWidget* pane) {
    for (; w; w = w->parentWidget())
        if (w == pane) return true;
    return false;
}

}  // namespace

CMainFrame::CMainFrame(MainFrameDeps deps, QWidget* parent)
    : QMainWindow(parent),
      doc_(deps.doc),
      settings_(deps.settings),
      prompt_(deps.prompt),
      chooser_(deps.chooser),
      clock_(deps.clock),
      paths_(deps.paths),
      recent_(deps.recent),
      services_(deps.services),
      splashAllowed_(deps.splashAllowed),
      downloadProgress_(deps.downloadProgress),
      requestRunner_(deps.requestRunner),
      documents_(DocumentEnvironment{deps.doc, deps.prompt, deps.chooser, deps.clock, deps.paths,
                                     deps.recent, dataFolder_,
                                     [this](bool force) { RebuildPanes(force); },
                                     [this](bool busy) {
                                         // Busy calls nest: each true pushes a wait cursor and
                                         // each false pops one, while an extra false does nothing.
                                         if (busy)
                                             busyCursors_.push_back(std::make_unique<WaitCursor>());
                                         else if (!busyCursors_.empty())
                                             busyCursors_.pop_back();
                                     },
                                     DocumentsFolder(),
                                     [this] {
                                         // Resets the history to the document as it now is and
                                         // lets the live page adopt it.
                                         steps_.Reset(doc_);
                                         if (live_) live_->Adopt();
                                         // The stations entered into the competition
                                         // that was open; another one stops them.
                                         if (services_.stations) services_.stations->StopStations();
                                     },
                                     [this] {
                                         // After a save, the history notes the saved state and the
                                         // live page is told.
                                         steps_.MarkSaved(doc_);
                                         if (live_) live_->Saved();
                                     }}) {
    EnsureResources();
    // Whatever the window writes into, it never waits for a pipe's reader: a FIFO or a
    // device chosen as an output is refused with its message.
    SetDeviceOutputs(DeviceOutputs::Refuse);
    // The history starts from the document as given to the window.
    steps_.Reset(doc_);
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/korvane-64.png")));

    // The values kept for the window's lifetime, read once at construction.
    placementAtStart_ = ReadPlacement(
        settings_, [](int x, int y) { return QGuiApplication::screenAt(QPoint(x, y)) != nullptr; });
    dataFolder_ = settings::kDataFolder.Read(settings_);

    CreatePanes();
    CreateStatusBar();
    BindCommands();
    // Must come before the menus and the toolbar, which look actions up with at() and would throw
    // on a missing id.
    CreateActions();
    CreateMenusAndToolbar();
    // Needs the toolbar and the bar actions for its check marks; PlaceWindow then sizes the window
    // with its bars in place.
    ApplyLook();
    PlaceWindow();

    // Focus changes anywhere in the application decide the active pane; the destructor disconnects
    // this again.
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    recovery_ =
        std::make_unique<DocumentRecovery>(doc_, clock_, paths_.RecoveryFolder(), deps.recovery);
    recovery_->Connect(steps_);
    live_ = std::make_unique<LivePage>(doc_, clock_, ReadLivePageSettings(settings_));
    // The background-write watch: every pollMs it looks whether the recovery copy or the
    // live page is due and shows their failures. Changes are also made in modal dialogs;
    // the timer runs in their event loops too.
    auto* backgroundWriteWatch = new QTimer(this);
    backgroundWriteWatch->setObjectName(QStringLiteral("backgroundWriteWatch"));
    connect(backgroundWriteWatch, &QTimer::timeout, this, [this] {
        CheckBackgroundWrites();
        ShowRecoveryState();
        ShowLivePageState();
        // Changes made in a modal dialog (the fast entry) show in the title as well.
        UpdateTitle();
    });
    // The interval is pollMs from the recovery settings the caller passed.
    backgroundWriteWatch->start(deps.recovery.pollMs);

    stationRefresh_ = new QTimer(this);
    // Single-shot and restarted by each station step, so a burst of entries rebuilds the panes
    // once, 300 ms after the last one.
    stationRefresh_->setSingleShot(true);
    stationRefresh_->setInterval(300);
    connect(stationRefresh_, &QTimer::timeout, this, [this] {
        tree_->Build();
        list_->Fill(false);
        UpdateTitle();
        UpdateCommandUi();
    });
    // A station's entry is a step of the window's history and its journal; it waits while
    // a dialog of the window has changes no step holds yet.
    stationHost_ = new WindowStationHost(
        doc_, [this](const std::string& name) { return CommitStationStep(name); },
        [this](uint64_t seq) { return steps_.WaitDurable(seq); },
        [this] { return !steps_.HasUncommittedChanges(doc_); }, this);
    // Title and command states for the document the window starts with.
    UpdateTitle();
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() {
    // The stations' server stops before the document and its way onto it go.
    if (services_.stations) services_.stations->StopStations();
    disconnect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
}

void CMainFrame::CreatePanes() {
    centre_ = new QStackedWidget(this);
    centre_->setObjectName(QStringLiteral("centre"));
    // The splitter is the first page of the centre stack; the start page is added to it later as
    // another page.
    splitter_ = new QSplitter(Qt::Horizontal, centre_);
    splitter_->setObjectName(QStringLiteral("splitter"));
    // Neither pane can be dragged down to nothing.
    splitter_->setChildrenCollapsible(false);
    tree_ = new CKVView(splitter_);
    listPane_ = new ListPane(splitter_);
    list_ = listPane_->List();
    tree_->SetHost(this);
    tree_->SetListPane(list_);
    list_->SetHost(this);
    splitter_->addWidget(tree_);
    splitter_->addWidget(listPane_);
    // The tree starts 250 pixels wide; the list takes the rest.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // These sizes hold only until the first show, when showEvent sets them again from the real
    // width.
    splitter_->setSizes({250, 774});
    centre_->addWidget(splitter_);
    setCentralWidget(centre_);
    // A change of the list's selection re-evaluates which commands are enabled.
    connect(list_, &CViewList::SelectionStateChanged, this, &CMainFrame::UpdateCommandUi);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // Action prompts appear as temporary messages over "Bereit".
    statusMessage_ = new QLabel(QStringLiteral("Bereit"), bar);
    statusMessage_->setObjectName(QStringLiteral("statusMessage"));
    bar->addWidget(statusMessage_, 1);
    // Shown while the recovery copy cannot be written.
    recoveryWarning_ = new QLabel(QStringFromProgram("Keine Wiederherstellungskopie"), bar);
    recoveryWarning_->setObjectName(QStringLiteral("recoveryWarning"));
    recoveryWarning_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    recoveryWarning_->hide();
    bar->addPermanentWidget(recoveryWarning_);
    // Each indicator is at least as wide as "NUM" plus 12 pixels, so all three share one minimum
    // width.
    auto indicator = [bar](const char* text, const char* name) {
        auto* l = new QLabel(QStringFromProgram(text), bar);
        l->setObjectName(QStringFromProgram(name));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 12);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(l);
        return l;
    };
    QLabel* caps = indicator("UF", "indicatorCaps");
    QLabel* num = indicator("NUM", "indicatorNum");
    QLabel* scroll = indicator("RF", "indicatorScroll");
    // From here on LockIndicators greys or shows the three labels.
    indicators_ = new LockIndicators(caps, num, scroll, this);
}

void CMainFrame::CreateActions() {
    for (const CommandInfo& c : AllCommands()) {
        // Submenus, not actions.
        if (c.id == cmd::kLetzteDatei || !SubmenuItems(c.id).empty()) continue;
        auto* a = new QAction(QStringFromProgram(c.text), this);
        a->setObjectName(QStringFromProgram(c.objectName));
        // The command id travels with the action as its data.
        a->setData(c.id);
        // A shortcut is set only for a nonempty text, read in portable form such as "Ctrl+S".
        if (*c.shortcut) {
            a->setShortcut(
                QKeySequence(QStringFromProgram(c.shortcut), QKeySequence::PortableText));
            // The key works anywhere in this window but not in dialogs, which are other windows;
            // that is why LeiteF1Weiter handles F1 there.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (*c.prompt) {
            a->setStatusTip(QStringFromProgram(PromptStatusText(c.prompt)));
            const std::string tip = PromptTooltip(c.prompt);
            // The '&' mnemonic markers of the prompt text are removed from the tooltip.
            if (!tip.empty()) a->setToolTip(QStringFromProgram(tip).remove(QLatin1Char('&')));
        }
        if (*c.icon)
            a->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QStringFromProgram(c.icon))));
        a->setCheckable(c.checkable);
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        addAction(a);  // shortcuts of commands without a menu entry work too
        // Keyed by command id; UpdateCommandUi walks this map to enable each action.
        actions_[c.id] = a;
    }
}

void CMainFrame::CreateMenusAndToolbar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    bar->setWindowTitle(QStringLiteral("Menu Bar"));
    for (const MenuInfo& m : MainMenus()) {
        QMenu* menu = bar->addMenu(QStringFromProgram(m.title));
        menu->setObjectName(QStringFromProgram(m.objectName));
        for (int id : m.items) {
            // Id 0 in the menu tables is a separator.
            if (id == 0) {
                menu->addSeparator();
            } else if (id == cmd::kLetzteDatei) {
                recentMenu_ = menu->addMenu(QStringFromProgram(FindCommand(id)->text));
                recentMenu_->setObjectName(QStringFromProgram(FindCommand(id)->objectName));
            } else if (!SubmenuItems(id).empty()) {
                QMenu* sub = menu->addMenu(QStringFromProgram(FindCommand(id)->text));
                sub->setObjectName(QStringFromProgram(FindCommand(id)->objectName));
                // Every item of a submenu must have an action from CreateActions, or at() throws.
                for (int item : SubmenuItems(id)) sub->addAction(actions_.at(item));
                connect(sub, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
            } else {
                menu->addAction(actions_.at(id));
            }
        }
        // Command states are recomputed just before any menu opens.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
    }

    toolbar_ = addToolBar(QStringLiteral("Standard"));
    toolbar_->setObjectName(QStringLiteral("toolbarStandard"));
    toolbar_->setIconSize(QSize(16, 16));
    for (int id : ToolbarCommands()) {
        if (id == 0)
            toolbar_->addSeparator();
        else
            toolbar_->addAction(actions_.at(id));
    }
    // The view items follow the bars, also when a bar is hidden some other way.
    connect(toolbar_, &QToolBar::visibilityChanged, this,
            [this](bool visible) { actions_.at(cmd::kSymbolleiste)->setChecked(visible); });
}

void CMainFrame::ApplyLook() {
    // The platform's style is kept before a stored one replaces it, so Customize can return to it.
    platformStyle_ = QApplication::style()->name();
    const QString style = QStringFromProgram(settings::kThemeStyle.Read(settings_));
    if (!style.isEmpty()) QApplication::setStyle(style);
    toolbar_->setToolButtonStyle(
        static_cast<Qt::ToolButtonStyle>(settings::kToolButtonStyle.Read(settings_)));
    const std::string state = settings::kCommandBarsState.Read(settings_);
    // The bar state is stored as base64 text; an empty value keeps the default layout.
    if (!state.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    // A stored zero hides the status bar.
    statusBar()->setVisible(settings::kStatusBarVisible.Read(settings_) != 0);
    // The check marks follow the visibility just restored.
    actions_.at(cmd::kSymbolleiste)->setChecked(!toolbar_->isHidden());
    actions_.at(cmd::kStatusleiste)->setChecked(!statusBar()->isHidden());
}

void CMainFrame::PlaceWindow() {
    setMinimumSize(kMinWindowWidth, kMinWindowHeight);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 800 desktop at the origin is assumed.
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 800);
    // The result is relative to the screen's corner, so the screen's own offset is added to it.
    const WindowRect r = InitialRect(placementAtStart_, desktop.width(), desktop.height());
    move(desktop.x() + r.x, desktop.y() + r.y);
    resize(r.width, r.height);
}

void CMainFrame::ShowInitially() {
    if (placementAtStart_.maximized)
        showMaximized();
    else
        show();
    // The start page takes the focus when it is shown, otherwise the tree does.
    if (startPage_)
        startPage_->setFocus();
    else
        tree_->setFocus();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only on the first show, so later shows keep the widths the user dragged. Example: a
    // 1000-pixel splitter gives 250 and 750, and a splitter narrower than 251 still gives the list
    // 1.
    if (!panesPlaced_) {
        // The tree starts 250 pixels wide once the splitter has its real width.
        panesPlaced_ = true;
        splitter_->setSizes({250, std::max(1, splitter_->width() - 250)});
    }
}

void CMainFrame::ShowSplash() {
    if (splashShown_) return;
    CSplashWnd* splash = CSplashWnd::ShowSplash(this, splashAllowed_);
    // A null splash means no splash, and then no automatic update check is scheduled from here
    // either.
    if (!splash) return;
    splashShown_ = true;
    // Queued: the check starts once the event that closed the splash has been swallowed.
    connect(
        splash, &CSplashWnd::closed, this, [this] { AutoCheckForUpdates(Network()); },
        Qt::QueuedConnection);
}

NetworkContext& CMainFrame::Network() {
    // Built on first use. A runner and progress display passed in MainFrameDeps are used as given;
    // otherwise this window makes its own and owns them.
    if (!network_) {
        if (!requestRunner_) {
            ownRunner_ = std::make_unique<QtRequestRunner>();
            requestRunner_ = ownRunner_.get();
        }
        if (!downloadProgress_) {
            ownProgress_ = std::make_unique<CDlgDownloading>(this, clock_);
            downloadProgress_ = ownProgress_.get();
        }
        network_.reset(new NetworkContext{prompt_, settings_, clock_, paths_});
        network_->progress = downloadProgress_;
        network_->runner = requestRunner_;
    }
    return *network_;
}

void CMainFrame::RebuildTree() {
    tree_->Build();
}

void CMainFrame::FillList() {
    list_->Fill(false);
}

void CMainFrame::RefreshListRow(int id) {
    list_->RefreshAfterEdit(id);
}

// force is passed on to the list's Fill; the start page goes, since a document is now shown.
void CMainFrame::RebuildPanes(bool force) {
    HideStartPage();
    listPane_->DropSearch();  // typed for the document that was replaced
    tree_->Build();
    list_->Fill(force);
    UpdateTitle();
    UpdateCommandUi();
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(QStringFromProgram(WindowTitle(doc_)));
}

// A snapshot of everything IsCommandEnabled decides on; each service counts as present when it is
// not null.
CommandContext CMainFrame::CurrentCommandContext() const {
    CommandContext c;
    c.hasVerein = !doc_.verein.empty();
    c.hasSections = doc_.SektionCount() > 0;
    c.treeExists = tree_ != nullptr;
    c.listExists = list_ != nullptr;
    c.active = activePane_;
    if (list_) {
        c.listMode = list_->Mode();
        c.listNode = list_->ShownNodeCode();
        c.listSelected = list_->SelectedCount();
    }
    c.recentFiles = static_cast<int>(recent_.Entries().size());
    c.canUndo = steps_.CanUndo();
    c.canRedo = steps_.CanRedo();
    c.recordDialogs = services_.dialogs != nullptr;
    c.printing = services_.printing != nullptr;
    c.statistics = services_.statistics != nullptr;
    c.exporting = services_.exporting != nullptr;
    c.stations = services_.stations != nullptr;
    return c;
}

bool CMainFrame::IsEnabled(int id) {
    return IsCommandEnabled(id, CurrentCommandContext());
}

void CMainFrame::ShowAnzeige() {
    CDlgAnzeige dlg(doc_, settings_, this);
    if (dlg.exec() != QDialog::Accepted) return;
    // Only one rankings display at a time: the old one is closed before the new one is made as a
    // child of this window.
    if (anzeige_) anzeige_->close();
    anzeige_ = new CAnzeigeWindow(doc_, clock_, dlg.Einstellungen(), dlg.Screen(), this);
}

void CMainFrame::UpdateCommandUi() {
    // A record command from the menu has changed the competition on the start page.
    if (startPage_ && !NothingOpen()) HideStartPage();
    UpdateTitle();
    // Every command ends here: the rankings display looks at the document again.
    if (anzeige_) anzeige_->DocumentMayHaveChanged();
    const CommandContext c = CurrentCommandContext();
    // Every action is enabled or disabled from the same snapshot.
    for (auto& [id, action] : actions_) action->setEnabled(IsCommandEnabled(id, c));
    if (recentMenu_) {
        recentMenu_->setEnabled(IsCommandEnabled(cmd::kLetzteDatei, c));
        // The recent menu is rebuilt only when the entries differ from those last shown.
        if (recent_.Entries() != recentShown_) FillRecentMenu();
    }
    // "Rückgängig: Schütze löschen": the menu names the step.
    const auto named = [](const char* text, const std::string& step) {
        // Example: "&Rückgängig" with the step "Schütze löschen" gives "&Rückgängig: Schütze
        // löschen"; an empty step leaves the plain text.
        return step.empty()
                   ? QStringFromProgram(text)
                   : QStringFromProgram(text) + QStringLiteral(": ") + QStringFromProgram(step);
    };
    actions_.at(cmd::kRueckgaengig)->setText(named("&Rückgängig", steps_.UndoName()));
    actions_.at(cmd::kWiederherstellen)->setText(named("&Wiederherstellen", steps_.RedoName()));
    actions_.at(cmd::kSymbolleiste)->setChecked(!toolbar_->isHidden());
    actions_.at(cmd::kStatusleiste)->setChecked(!statusBar()->isHidden());
}

void CMainFrame::FillRecentMenu() {
    // Only called when the list has changed, and never while an entry is being
    // activated: clear() deletes the actions Qt may still be using.
    recentMenu_->clear();
    recentShown_ = recent_.Entries();
    const CommandInfo* info = FindCommand(cmd::kLetzteDatei);
    int n = 0;
    for (const std::string& path : recentShown_) {
        QString label = QStringFromProgram(path);
        // An '&' in a path is doubled so that it shows, while the number in front is the mnemonic.
        // Example: the second entry /a&b.krv reads "&2 /a&&b.krv".
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(label));
        a->setObjectName(QStringLiteral("recentFile%1").arg(n));
        a->setStatusTip(QStringFromProgram(PromptStatusText(info->prompt)));
        // Queued: opening changes the list and so rebuilds this menu, which must wait
        // until the menu has finished with the triggered action.
        connect(
            a, &QAction::triggered, this,
            [this, path] {
                // A zero-delay single shot runs the open on a later pass of the event loop, once
                // the menu is done with the action.
                QTimer::singleShot(0, this, [this, path] {
                    documents_.OpenByPath(path, true);
                    // Checked at once, so the copy of a replaced document does not wait for the
                    // timer.
                    CheckBackgroundWrites();
                    UpdateTitle();
                    UpdateCommandUi();
                });
            },
            Qt::DirectConnection);
    }
}

void CMainFrame::ShowRecoveryState() {
    // The warning label follows the failing state. The first notice of a run is kept, and also
    // shown as the label's tooltip, until it can be told.
    recoveryWarning_->setVisible(recovery_->Failing());
    if (recoveryNotice_.empty())
        if (std::optional<std::string> notice = recovery_->TakeFailureNotice()) {
            recoveryNotice_ = *notice;
            recoveryWarning_->setToolTip(QStringFromProgram(recoveryNotice_));
        }
    TellWhenFree(recoveryNotice_, "Wiederherstellungskopie");
}

void CMainFrame::ShowLivePageState() {
    if (livePageNotice_.empty())
        if (std::optional<std::string> notice = live_->TakeFailureNotice())
            livePageNotice_ = *notice;
    TellWhenFree(livePageNotice_, "Live-Seite");
}

void CMainFrame::TellWhenFree(std::string& pending, const char* heading) {
    // Told once a run of failures, and not into a dialog the user is typing in: a box
    // there would take the next Return.
    if (pending.empty() || QApplication::activeModalWidget()) return;
    // Emptied before the box is shown, so a later timer tick does not tell the same text again.
    const std::string text = std::move(pending);
    pending.clear();
    prompt_.Tell(heading, text, PromptIcon::Exclamation);
}

void CMainFrame::CheckBackgroundWrites() {
    recovery_->Check();
    live_->Check();
}

void CMainFrame::LivePageBox() {
    CDlgLiveSeite dlg(live_->Settings(), prompt_, chooser_, this);
    // The settings are stored and applied only when the dialog is accepted.
    if (dlg.exec() != QDialog::Accepted) return;
    const LivePageSettings values = dlg.Values();
    WriteLivePageSettings(settings_, values);
    live_->Configure(values);
}

QAction* CMainFrame::Action(int id) const {
    // Null for an id without an action, such as a submenu or the recent-file menu.
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::OnFocusChanged(QWidget*, QWidget* now) {
    // The active pane is the one that last had the keyboard focus; the search field
    // belongs to the list pane.
    if (IsInside(now, listPane_))
        activePane_ = ActivePane::List;
    else if (IsInside(now, tree_))
        activePane_ = ActivePane::Tree;
    else
        return;
    // Reached only when the focus has moved into a pane; focus elsewhere keeps the last active
    // pane and skips the refresh.
    UpdateCommandUi();
}

void CMainFrame::SwitchPane() {
    // The next and the previous pane both call this, and with two panes either one goes to the
    // other.
    if (activePane_ == ActivePane::Tree)
        list_->setFocus(Qt::TabFocusReason);
    else
        tree_->setFocus(Qt::TabFocusReason);
}

void CMainFrame::Bind(int id, std::function<void()> run) {
    // A later Bind of the same id replaces the handler.
    handlers_[id] = std::move(run);
}

// type_identity_t keeps run out of deduction, so Service is taken from the member pointer alone
// and a lambda converts to the function type.
template <typename Service>
void CMainFrame::Bind(int id, Service* UiServices::*service,
                      std::type_identity_t<std::function<void(Service&)>> run) {
    // A window built without the service leaves its commands without effect.
    Bind(id, [this, service, run = std::move(run)] {
        // The service is read when the command runs, not when it is bound.
        if (Service* s = services_.*service) run(*s);
    });
}

// RunCommand ignores ids without a handler here, so an action without one stays without effect.
void CMainFrame::BindCommands() {
    Bind(cmd::kNeu, [this] { documents_.New(); });
    Bind(cmd::kOeffnen, [this] { documents_.Open(); });
    Bind(cmd::kSpeichern, [this] { documents_.Save(); });
    Bind(cmd::kSpeichernUnter, [this] { documents_.SaveAs(); });
    Bind(cmd::kBeenden, [this] { close(); });
    Bind(cmd::kRueckgaengig, [this] { UndoRedo(false); });
    Bind(cmd::kWiederherstellen, [this] { UndoRedo(true); });
    Bind(cmd::kDurchfuehrung, &UiServices::dialogs,
         [this](RecordDialogs& d) { EventDataCommand(d); });
    // Sections, groups and shooters share one handler, which picks the record kind by id.
    for (int id : {cmd::kSektionen, cmd::kGruppen, cmd::kSchuetzen})
        Bind(id, &UiServices::dialogs, [this, id](RecordDialogs& d) { RecordCommand(d, id); });
    Bind(cmd::kResultateErfassen, &UiServices::dialogs, [this](RecordDialogs& d) {
        ShowResultateDialog(this, doc_, prompt_, paths_, d, &steps_);
        RebuildTree();
        FillList();
    });
    Bind(cmd::kImportAnmeldungen, [this] {
        // The panes are rebuilt only when the import reports a change.
        if (ImportiereAnmeldungen(this, doc_, settings_, chooser_, prompt_)) {
            RebuildTree();
            FillList();
        }
    });
    Bind(cmd::kImportResultate, [this] {
        // A results import leaves the tree as it is and refills only the list.
        if (ImportiereResultate(this, doc_, settings_, chooser_, prompt_)) FillList();
    });
    Bind(cmd::kZusammenfuehren, [this] {
        if (FuehreWettschiessenZusammen(this, doc_, chooser_, prompt_, clock_)) {
            RebuildTree();
            FillList();
        }
    });
    Bind(cmd::kStationen, &UiServices::stations,
         [this](StationsView& s) { s.ShowStations(this, *stationHost_); });
    Bind(cmd::kRanglistenDrucken, &UiServices::printing,
         [this](PrintServices& p) { p.PrintRanglisten(this, doc_); });
    Bind(cmd::kStatistik, &UiServices::statistics,
         [this](StatisticsView& s) { s.ShowStatistik(this, doc_); });
    Bind(cmd::kRanglistenAnzeigen, [this] { ShowAnzeige(); });
    Bind(cmd::kLiveSeite, [this] { LivePageBox(); });
    Bind(cmd::kDrucken, &UiServices::printing,
         [this](PrintServices& p) { p.PrintShownList(this, doc_, list_->ShownNodeCode()); });
    Bind(cmd::kSeitenansicht, &UiServices::printing,
         [this](PrintServices& p) { p.PreviewShownList(this, doc_, list_->ShownNodeCode()); });
    Bind(cmd::kAlsPdf, &UiServices::printing,
         [this](PrintServices& p) { p.SaveRanglistenPdf(this, doc_); });
    Bind(cmd::kSektionsblaetterPdf, &UiServices::printing,
         [this](PrintServices& p) { p.SaveSektionsblaetterPdf(this, doc_); });
    Bind(cmd::kUrkundenDrucken, &UiServices::printing,
         [this](PrintServices& p) { p.PrintUrkunden(this, doc_); });
    Bind(cmd::kExportieren, &UiServices::exporting,
         [this](ExportView& e) { e.ExportRanglisten(this, doc_); });
    Bind(cmd::kDruckereinrichtung, &UiServices::printing,
         [this](PrintServices& p) { p.PageSetup(this); });
    Bind(cmd::kAnpassen, [this] { Customize(); });
    // Shows the bar when it is hidden and hides it when it is shown; the check mark follows
    // through visibilityChanged and UpdateCommandUi.
    Bind(cmd::kSymbolleiste, [this] { toolbar_->setVisible(toolbar_->isHidden()); });
    Bind(cmd::kStatusleiste, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    Bind(cmd::kSuchen, [this] { listPane_->OpenSearch(); });
    // F1: the guide at the page of the window or pane that has the focus, in a dialog too.
    Bind(cmd::kHilfe, &UiServices::help, [this](HelpView& h) {
        // Inside a modal dialog, the guide is given that dialog as its owner instead of the main
        // window.
        QWidget* modal = QApplication::activeModalWidget();
        h.ShowHelp(modal ? modal : this, HilfeSeiteFuer(QApplication::focusWidget()));
    });
    // F1 in other windows reaches this same command, and so the same enabled check, through the
    // application-wide filter.
    LeiteF1Weiter(this, [this] { RunCommand(cmd::kHilfe); });
    Bind(cmd::kUpdates, [this] { CheckForUpdates(Network()); });
    Bind(cmd::kInfo, [this] {
        CAboutDlg about(this);
        about.exec();
    });
    Bind(cmd::kEditieren, [this] { list_->Edit(); });
    Bind(cmd::kLoeschen, [this] { list_->Delete(); });
    Bind(cmd::kNeuerDatensatz, [this] { list_->NewRecord(); });
    Bind(cmd::kNaechsterBereich, [this] { SwitchPane(); });
    Bind(cmd::kVorherigerBereich, [this] { SwitchPane(); });
}

bool CMainFrame::HasHandler(int id) const {
    return handlers_.count(id) != 0;
}

void CMainFrame::RunCommand(int id) {
    const CommandInfo* info = FindCommand(id);
    const auto handler = handlers_.find(id);
    // Unknown, unbound and disabled ids do nothing.
    if (!info || handler == handlers_.end() || !IsEnabled(id)) return;
    // Named before the command runs: a delete changes the list it names.
    const std::string step =
        StepName(id, list_ ? list_->ShownNodeCode() : 0, list_ ? list_->SelectedCount() : 0);
    handler->second();
    // A command of flow Closes ends here, with no step, no check of the background writes and no
    // refresh.
    if (info->flow == CommandFlow::Closes) return;
    // Whatever the command changed in the competition becomes one step of the history and
    // of the journal, with the figures of the rankings stored; an entry list shows those
    // figures now.
    if (info->flow == CommandFlow::Step) {
        // The list is refilled only when the commit itself changed the document.
        const uint64_t changesBefore = doc_.ChangeCount();
        steps_.Commit(doc_, step);
        if (doc_.ChangeCount() != changesBefore) list_->Fill(false);
    }
    // A save, or a new or opened document after the question, takes the copy away now;
    // the live page shows a change at once when its interval allows.
    CheckBackgroundWrites();
    UpdateTitle();
    UpdateCommandUi();
}

std::optional<uint64_t> CMainFrame::CommitStationStep(const std::string& name) {
    const std::optional<uint64_t> seq = steps_.Commit(doc_, name);
    // The deferred refresh is started only for a step that was committed; nullopt passes back to
    // the station host.
    if (seq) stationRefresh_->start();
    return seq;
}

void CMainFrame::UndoRedo(bool redo) {
    // With nothing to undo or redo, the panes are left alone.
    if (!(redo ? steps_.Redo(doc_) : steps_.Undo(doc_))) return;
    tree_->Build();
    list_->Fill(false);
}

void CMainFrame::RecordCommand(RecordDialogs& dialogs, int id) {
    // Ids without a record kind do nothing.
    if (const RecordKind* kind = RecordKindOfCommand(id)) kind->open(dialogs, this, doc_, *this, 0);
}

void CMainFrame::EventDataCommand(RecordDialogs& dialogs) {
    dialogs.EventDaten(this, doc_);
    // After the event data dialog, the master data may be updated over the network; the panes are
    // rebuilt only in that callback.
    OfferMasterDataUpdate(Network(), doc_, [this] {
        tree_->Build();
        list_->Fill(false);
    });
}

void CMainFrame::ShowStartPage() {
    // Made once and kept until HideStartPage. Its open and recent choices go through
    // AfterStartChoice, which decides whether the page stays.
    if (!startPage_) {
        startPage_ = new StartPage({[this] { NeuesWettschiessen(); }, [this] { OpenBeispiel(); },
                                    [this] {
                                        documents_.Open();
                                        AfterStartChoice();
                                    },
                                    [this](const std::string& path) {
                                        documents_.OpenByPath(path, true);
                                        AfterStartChoice();
                                    }},
                                   centre_);
        centre_->addWidget(startPage_);
    }
    // Each show refreshes the recent files on the page.
    startPage_->ShowRecent(recent_.Entries());
    centre_->setCurrentWidget(startPage_);
    // The focus is set only while the window is visible; at the first show, ShowInitially sets it.
    if (isVisible()) startPage_->setFocus();
}

void CMainFrame::HideStartPage() {
    if (!startPage_) return;
    centre_->setCurrentWidget(splitter_);
    // Later: one of its buttons may still be at work.
    startPage_->deleteLater();
    startPage_ = nullptr;
    // The tree takes the focus, since the page that had it is going.
    tree_->setFocus();
}

bool CMainFrame::NothingOpen() const {
    // Nothing counts as open when there is no path, no modification and no sections or shooters,
    // as after an empty start or a cancelled choice.
    return doc_.FilePath().empty() && !doc_.IsModified() && doc_.SektionCount() == 0 &&
           doc_.SchuetzeCount() == 0;
}

void CMainFrame::AfterStartChoice() {
    // A cancelled dialog or a file that did not load leaves nothing open: the start page
    // stays, with the recent files as they are now.
    if (NothingOpen())
        ShowStartPage();
    else
        HideStartPage();
    CheckBackgroundWrites();
    UpdateCommandUi();
}

void CMainFrame::NeuesWettschiessen() {
    // The guide runs only after the save question lets the current document go; its second action
    // replaces the document with one the form fills.
    if (documents_.AskSaveQuestion()) {
        NeuesWettschiessenForm form(clock_);
        NeuesWettschiessenAktionen aktionen{
            [this] { return DownloadMasterDataFiles(Network()).vereine; },
            [this, &form] {
                // form is captured by reference and lives until the guide's exec() returns.
                return documents_.StartNewAs([&form](CKVDoc& doc) { form.Apply(doc); });
            }};
        CDlgNeuesWettschiessen guide(form, prompt_, paths_.DataFolder() + kVereineFileName,
                                     std::move(aktionen), this);
        guide.exec();
    }
    AfterStartChoice();
}

void CMainFrame::OpenBeispiel() {
    QFile sample(QStringLiteral(":/beispiel/jugendkurs-2024.krv"));
    // An unreadable resource gives an empty text, which OpenCopy receives as it is.
    const QByteArray text = sample.open(QIODevice::ReadOnly) ? sample.readAll() : QByteArray();
    documents_.OpenCopy(std::string_view(text.constData(), static_cast<size_t>(text.size())),
                        "Beispiel (Kopie)");
    AfterStartChoice();
}

void CMainFrame::Customize() {
    CDlgAnpassen dlg(QStringFromProgram(settings::kThemeStyle.Read(settings_)),
                     toolbar_->toolButtonStyle(), this);
    if (dlg.exec() != QDialog::Accepted) return;
    const QString style = dlg.Style();
    // An empty choice means the platform's own style: the style found at start-up is set again,
    // and the empty choice is stored.
    QApplication::setStyle(style.isEmpty() ? platformStyle_ : style);
    settings::kThemeStyle.Write(settings_, style.toStdString());
    // The button style is stored by SaveSettings at close, not here.
    toolbar_->setToolButtonStyle(dlg.ButtonStyle());
}

void CMainFrame::SaveSettings() {
    const QPoint pos = this->pos();
    // PlacementOnClose gets the start-up placement and the maximized flag together with the
    // current geometry.
    const StoredPlacement p = PlacementOnClose(placementAtStart_, isMaximized(),
                                               WindowRect{pos.x(), pos.y(), width(), height()});
    WritePlacement(settings_, p);
    // The update check writes its two values into the store as it goes.
    settings::kLastUpdateCheck.Write(settings_, settings::kLastUpdateCheck.Read(settings_));
    settings::kUpdateCheckMode.Write(settings_, settings::kUpdateCheckMode.Read(settings_));
    settings::kDataFolder.Write(settings_, dataFolder_);
    recent_.Save(settings_);
    // The bar layout is stored as base64 text, as ApplyLook reads it back.
    settings::kCommandBarsState.Write(settings_, saveState().toBase64().toStdString());
    settings::kToolButtonStyle.Write(settings_, static_cast<int>(toolbar_->toolButtonStyle()));
    settings::kStatusBarVisible.Write(settings_, statusBar()->isHidden() ? 0 : 1);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A refused close keeps the window open and the recovery copy as it is.
    if (!documents_.QueryClose()) {
        event->ignore();
        return;
    }
    // Saved, or the changes were given up: the recovery copy goes.
    recovery_->Discard();
    recovery_->Flush();
    // Settings are written only once the close is certain.
    SaveSettings();
    event->accept();
}

}  // namespace korvane
