/*
 * Main-window tests built on MainWindowFixture. Each test builds the frame with Create, optionally
 * with the recording dialogs or chosen services. It then checks menus, toolbar, shortcuts, command
 * enabling, placement and the settings written on close, or drives commands through RunCommand and
 * key clicks. Modal dialogs are answered by WhenModal callbacks or timers that run while the
 * command that opened them is still blocking. Keyboard tests first activate the window and wait
 * for it, because key clicks go to the active window.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "core/SettingsKeys.h"
#include "forms/Commands.h"
#include "support/RecordingPrompt.h"
#include "ui/FakeHost.h"
#include "ui/UiTestSupport.h"
#include "ui/WhenShown.h"
#include "ui/adapters/ModuleServices.h"
#include "ui/app/MainFrame.h"
#include "ui/app/MainWindowFixture.h"
#include "ui/panes/KVView.h"
#include "ui/panes/ViewList.h"

namespace korvane {
namespace {

using test::AddSektion;

// Only gives the fixture the test name; everything comes from MainWindowFixture.
class MainFrameTest : public test::MainWindowFixture {};

TEST_F(MainFrameTest, MenusToolbarShortcutsAndStatusBar) {
    Create();
    std::vector<std::string> menus;
    for (QAction* a : frame->menuBar()->actions()) menus.push_back(a->text().toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"&Datei", "&Erfassen", "&Auswertung", "E&xtras",
                                               "A&nsicht", "&?"}));
    // Each menu has a mnemonic of its own: Alt+letter opens one menu, not two in turn.
    std::set<char> letters;
    // Takes the letter after '&' in lower case. For example, "E&xtras" gives 'x' and "A&nsicht"
    // gives 'n'. A second menu with the same letter fails the set insert.
    for (const std::string& m : menus) {
        const size_t amp = m.find('&');
        ASSERT_NE(amp, std::string::npos) << m;
        EXPECT_TRUE(letters.insert(static_cast<char>(std::tolower(m[amp + 1]))).second) << m;
    }
    auto* datei = frame->menuBar()->findChild<QMenu*>(QStringLiteral("menuDatei"));
    std::vector<std::string> items;
    // Separators are written as "-", so the expected list shows the grouping.
    for (QAction* a : datei->actions())
        items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{
                         "&Neu", "Ö&ffnen...", "S&peichern", "Speichern &unter...", "-",
                         "&Drucken...", "Seiten&ansicht...", "Ur&kunden drucken...",
                         "E&xportieren...", "&Importieren", "-", "Letzte Datei", "-", "&Beenden"}));

    const std::pair<int, const char*> shortcuts[] = {
        {cmd::kNeu, "Ctrl+N"},          {cmd::kOeffnen, "Ctrl+O"},
        {cmd::kSpeichern, "Ctrl+S"},    {cmd::kRanglistenDrucken, "F9"},
        {cmd::kDrucken, "Ctrl+P"},      {cmd::kLoeschen, "Del"},
        {cmd::kNaechsterBereich, "F6"}, {cmd::kVorherigerBereich, "Shift+F6"},
        {cmd::kSuchen, "Ctrl+F"},       {cmd::kResultateErfassen, "Ctrl+R"},
    };
    // PortableText gives Qt's own names, such as "Del" and "Shift+F6", regardless of the user's
    // locale.
    for (const auto& [id, key] : shortcuts)
        EXPECT_EQ(frame->Action(id)->shortcut().toString(QKeySequence::PortableText),
                  QString::fromUtf8(key))
            << id;

    std::vector<int> toolbar;
    // Separators count as 0; other entries use the integer stored in their action data.
    for (QAction* a : frame->Toolbar()->actions())
        toolbar.push_back(a->isSeparator() ? 0 : a->data().toInt());
    EXPECT_EQ(toolbar, (std::vector<int>{57600, 57601, 32775, 0, 1034, 57632, 0, 32779, 0, 57664}));
    EXPECT_EQ(frame->Toolbar()->windowTitle(), QStringLiteral("Standard"));

    EXPECT_EQ(frame->StatusMessage()->text(), QStringLiteral("Bereit"));
    // The three keyboard-state labels are found by object name in the status bar.
    for (const char* name : {"indicatorCaps", "indicatorNum", "indicatorScroll"})
        EXPECT_NE(frame->statusBar()->findChild<QLabel*>(QString::fromUtf8(name)), nullptr);
    EXPECT_EQ(frame->Action(cmd::kOeffnen)->statusTip(),
              QStringLiteral("Öffnet ein bestehendes Dokument."));
    EXPECT_EQ(frame->Action(cmd::kOeffnen)->toolTip(), QStringLiteral("Öffnen"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Unbenannt - KRV"));
}

TEST_F(MainFrameTest, CommandEnablingFollowsVereinSectionsAndActivePane) {
    Create(WithDialogs());
    frame->show();
    EXPECT_TRUE(Enabled(cmd::kDurchfuehrung));
    EXPECT_FALSE(Enabled(cmd::kSektionen));
    // The recent-file menu is disabled while the recent list is empty.
    EXPECT_FALSE(frame->RecentMenu()->isEnabled());
    EXPECT_FALSE(Enabled(cmd::kRanglistenDrucken));  // no printing yet
    EXPECT_FALSE(Enabled(cmd::kStatistik));

    doc.verein = "Org";
    AddSektion(doc, "S");
    // The document was changed directly, so the panes are rebuilt before enabling is checked
    // again.
    frame->RebuildPanes(false);
    EXPECT_TRUE(Enabled(cmd::kSektionen));
    EXPECT_TRUE(Enabled(cmd::kSchuetzen));

    // Editieren and Löschen need the list pane active and a selection.
    frame->Tree()->setFocus();
    // Lets the focus change arrive before the selection is set and enabling is read.
    QApplication::processEvents();
    frame->List()->selectionModel()->setCurrentIndex(
        frame->List()->Model().index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A selected row alone is not enough while the tree holds the focus.
    EXPECT_FALSE(Enabled(cmd::kLoeschen));
    // F6 moves the focus to the list, and only then do Löschen and Editieren become enabled.
    QTest::keyClick(frame.get(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), frame->List());
    EXPECT_TRUE(Enabled(cmd::kLoeschen));
    EXPECT_TRUE(Enabled(cmd::kEditieren));
    QTest::keyClick(frame.get(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), frame->Tree());
    EXPECT_FALSE(Enabled(cmd::kEditieren));

    // Adding to the recent list does not refresh the menu by itself; the UpdateCommandUi below
    // does.
    recent.Add(folder + "x.krv");
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->RecentMenu()->isEnabled());
    ASSERT_EQ(frame->RecentMenu()->actions().size(), 1);
    EXPECT_EQ(frame->RecentMenu()->actions()[0]->text(),
              QStringLiteral("&1 ") + QString::fromStdString(folder + "x.krv"));
}

TEST_F(MainFrameTest, RecordCommandsRebuildTreeAndList) {
    Create(WithDialogs());
    doc.verein = "Org";
    frame->UpdateCommandUi();
    dialogs.effect = [](CKVDoc& d, const char*, int) { AddSektion(d, "Neu"); };
    // The recording dialog's effect adds the section during the command, and the command then
    // rebuilds both panes.
    frame->RunCommand(cmd::kSektionen);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_STREQ(dialogs.calls[0].kind, "sektion");
    // The new section shows in the tree, and the list for it has exactly one row.
    EXPECT_EQ(frame->Tree()->FindNode(101)->text(0), QStringLiteral("Neu"));
    EXPECT_EQ(frame->List()->Model().rowCount(), 1);
}

TEST_F(MainFrameTest, EventDataIsFollowedByTheMasterDataOfferWhileThereAreNoSections) {
    Create(WithDialogs());
    // No declines the offer; the dialog call and the one question are what count.
    prompt.Answer(PromptAnswer::No);
    frame->RunCommand(cmd::kDurchfuehrung);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Daten aktualisieren?");

    AddSektion(doc, "S");
    // With a section present, the event-data command asks nothing more.
    frame->RunCommand(cmd::kDurchfuehrung);
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(MainFrameTest, FirstStartPlacementAndMinimumSize) {
    Create();
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // The size is 1024 by 800, cut to the screen when the screen is smaller.
    EXPECT_EQ(frame->width(), std::min(desktop.width(), 1024));
    EXPECT_EQ(frame->height(), std::min(desktop.height(), 800));
    // The window is centred horizontally. On a 1920-wide screen x is (1920-1024)/2 = 448; on a
    // narrower screen max gives 0.
    EXPECT_EQ(frame->pos().x(), std::max(0, (desktop.width() - 1024) / 2));
    EXPECT_EQ(frame->minimumSize(), QSize(800, 600));
    EXPECT_EQ(frame->PlacementAtStart().maximized, 0);
    EXPECT_EQ(frame->DataFolder(), "");
}

TEST_F(MainFrameTest, CloseSequenceWithEachAnswer) {
    settings::kMainWndX.Write(settings, 10);
    settings::kMainWndY.Write(settings, 20);
    settings::kMainWndWidth.Write(settings, 900);
    settings::kMainWndHeight.Write(settings, 700);
    // This stored value must survive a close unchanged.
    settings::kLastUpdateCheck.Write(settings, "01.02.2024 10:11:12");
    Create();
    frame->show();
    // Adding a section leaves the document modified, so closing asks about saving.
    AddSektion(doc, "S");

    // Cancel stops the close, and no window setting is written.
    prompt.Answer(PromptAnswer::Cancel);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(settings.Has("Windows", "Status"));

    // No closes without saving. Only then are the window state, update-check values, path and bar
    // layout written.
    prompt.Answer(PromptAnswer::No);
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(settings.GetInt("Windows", "Status", -1), 0);
    EXPECT_EQ(settings.GetInt("Windows", "MainWndWidth", -1), 900);
    EXPECT_EQ(settings.GetText("Common", "LastUpdateCheck", "?"), "01.02.2024 10:11:12");
    EXPECT_EQ(settings.GetInt("Common", "UpdateCheckMode", -1), 1);
    EXPECT_TRUE(settings.Has("Path", "File"));
    EXPECT_TRUE(settings.Has("CommandBars", "State"));
}

TEST_F(MainFrameTest, ClosingMaximizedKeepsTheRectangleReadAtStart) {
    settings::kMainWndX.Write(settings, 10);
    settings::kMainWndY.Write(settings, 20);
    settings::kMainWndWidth.Write(settings, 900);
    settings::kMainWndHeight.Write(settings, 700);
    Create();
    frame->showMaximized();
    // Lets the maximize take effect before the state is asserted.
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->close());
    // Status 1 marks a maximized close. The rectangle written is the one read at start, not the
    // maximized geometry.
    EXPECT_EQ(settings.GetInt("Windows", "Status", -1), 1);
    EXPECT_EQ(settings.GetInt("Windows", "MainWndX", -1), 10);
    EXPECT_EQ(settings.GetInt("Windows", "MainWndHeight", -1), 700);
}

TEST_F(MainFrameTest, ViewItemsToggleTheBars) {
    Create();
    frame->show();
    QAction* toolbar = frame->Action(cmd::kSymbolleiste);
    QAction* status = frame->Action(cmd::kStatusleiste);
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(status->isChecked());
    toolbar->trigger();
    status->trigger();
    EXPECT_TRUE(frame->Toolbar()->isHidden());
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_FALSE(toolbar->isChecked());
    EXPECT_FALSE(status->isChecked());
    EXPECT_TRUE(frame->close());
    // The hidden status bar is stored as 0 under CommandBars.
    EXPECT_EQ(settings.GetInt("CommandBars", "StatusBar", -1), 0);

    // The next window starts with the bars as they were left.
    frame.reset();
    Create();
    frame->show();
    EXPECT_TRUE(frame->Toolbar()->isHidden());
    EXPECT_TRUE(frame->statusBar()->isHidden());
}

TEST_F(MainFrameTest, CtrlSIsTheSaveCommand) {
    Create();
    frame->show();
    frame->activateWindow();
    // The shortcut reaches the window only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    AddSektion(doc, "S");
    QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
    // The new document has no path yet, so Ctrl+S goes to the chooser's save dialog.
    EXPECT_EQ(chooser.saves.size(), 1u);  // no path yet: save as
}

TEST_F(MainFrameTest, RecentFileOpensFromTheKeyboard) {
    Create();
    doc.verein = "Org";
    for (const char* name : {"a.krv", "b.krv"}) {
        chooser.answers.push_back(folder + name);
        // Each SaveAs puts its file at the front of the list, so b.krv ends up before a.krv.
        frame->Documents().SaveAs();
    }
    ASSERT_EQ(recent.Entries(), (std::vector<std::string>{folder + "b.krv", folder + "a.krv"}));
    frame->UpdateCommandUi();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    // Alt+D, down past "Importieren" to "Letzte Datei", into the submenu, down to the
    // second file, Return.
    QTest::keyClick(frame.get(), Qt::Key_D, Qt::AltModifier);
    QWidget* datei = QApplication::activePopupWidget();
    ASSERT_NE(datei, nullptr);
    // The number of presses follows the Datei entries that keyboard navigation visits above
    // "Letzte Datei"; changing that menu changes the count.
    for (int i = 0; i < 5; ++i) QTest::keyClick(datei, Qt::Key_Down);
    QTest::keyClick(datei, Qt::Key_Right);
    ASSERT_EQ(QApplication::activePopupWidget(), frame->RecentMenu());
    QTest::keyClick(frame->RecentMenu(), Qt::Key_Down);
    // A QPointer becomes null if the action is deleted, which the check below relies on.
    const QPointer<QAction> entry = frame->RecentMenu()->activeAction();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->objectName(), QStringLiteral("recentFile2"));
    QTest::keyClick(frame->RecentMenu(), Qt::Key_Return);
    // The action outlives its own activation; the file opens right after.
    EXPECT_NE(entry, nullptr);
    // Polled because the file opens only after the menu's activation returns.
    QTRY_COMPARE(QString::fromStdString(doc.FilePath()), QString::fromStdString(folder + "a.krv"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("a.krv - KRV"));
    EXPECT_EQ(recent.Entries().front(), folder + "a.krv");
    // The opened file moves to the front and is renumbered "&1".
    EXPECT_EQ(frame->RecentMenu()->actions()[0]->text(),
              QStringLiteral("&1 ") + QString::fromStdString(folder + "a.krv"));
}

TEST_F(MainFrameTest, WithoutADocumentTitleTheTitleBarShowsTheProgramAlone) {
    Create();
    // The failed open leaves the document with an empty title.
    EXPECT_FALSE(frame->Documents().OpenByPath(folder + "fehlt.krv", false));
    EXPECT_EQ(doc.Title(), "");
    // With an empty document title, the title bar shows the program name without the " - "
    // separator.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("KRV"));
}

// The page set-up comes from the print module, loaded by the command.
TEST_F(MainFrameTest, PrinterSetupIsAPageSetupDialog) {
    // Points the services at the built module folder, from which the print module is loaded.
    FixedAppPaths moduleFolder(folder, KORVANE_SERVICES_MODULE_DIR);
    ModuleServices printing(settings, prompt, chooser, moduleFolder);
    UiServices services;
    services.printing = &printing;
    Create(services);
    frame->show();
    QString kind;
    QStringList buttons;
    // Records the dialog's class and its visible button texts, with mnemonic '&' removed, then
    // rejects the dialog.
    test::WhenModal<QDialog> whenShown([&](QDialog* dlg) {
        kind = QString::fromUtf8(dlg->metaObject()->className());
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->isVisible()) buttons << b->text().remove(QLatin1Char('&'));
        dlg->reject();
    });
    frame->RunCommand(cmd::kDruckereinrichtung);
    EXPECT_TRUE(kind.contains(QStringLiteral("PageSetup"))) << kind.toStdString();
    // Both the English and the German button text are checked, so the test holds whatever language
    // the dialog uses.
    EXPECT_FALSE(buttons.contains(QStringLiteral("Print")) ||
                 buttons.contains(QStringLiteral("Drucken")))
        << buttons.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("OK")))
        << buttons.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(prompt.messages.empty());
}

// Every command of the table has its handler; one whose service the window lacks does
// nothing, even where it stays enabled.
TEST_F(MainFrameTest, EveryCommandIsBoundAndAMissingServiceIsNoFault) {
    Create();
    for (const CommandInfo& c : AllCommands()) {
        // Recent-file entries and commands with submenu items are left out of the handler check.
        if (c.id != cmd::kLetzteDatei && SubmenuItems(c.id).empty()) {
            EXPECT_TRUE(frame->HasHandler(c.id)) << c.objectName;
        }
    }
    // Without a printing service the command stays enabled; running it must show nothing.
    ASSERT_TRUE(frame->IsEnabled(cmd::kDruckereinrichtung));
    frame->RunCommand(cmd::kDruckereinrichtung);
    EXPECT_TRUE(prompt.messages.empty());
}

// "Resultate erfassen..." follows "Schützen..." and opens the result entry on Ctrl+R; the
// list shows what was entered once it closes. "Stationen..." comes last, disabled
// without the stations' service.
TEST_F(MainFrameTest, ResultateErfassenOnCtrlR) {
    UiServices services;
    services.dialogs = &dialogs;
    // Only the dialogs service is given, so the stations' command lacks its service.
    Create(services);
    auto* erfassen = frame->menuBar()->findChild<QMenu*>(QStringLiteral("menuErfassen"));
    ASSERT_NE(erfassen, nullptr);
    const QList<QAction*> items = erfassen->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[items.size() - 3]->objectName(), QStringLiteral("actionSchuetzen"));
    EXPECT_EQ(items[items.size() - 2]->objectName(), QStringLiteral("actionResultateErfassen"));
    EXPECT_EQ(items[items.size() - 2]->text(), QStringLiteral("R&esultate erfassen..."));
    EXPECT_EQ(items.back()->objectName(), QStringLiteral("actionStationen"));
    EXPECT_EQ(items.back()->text(), QStringLiteral("S&tationen..."));

    // There is no Verein, section or shooter yet, so result entry is disabled.
    EXPECT_FALSE(Enabled(cmd::kResultateErfassen));
    doc.verein = "Org";
    const int sektion = AddSektion(doc, "S");
    const int id = test::AddSchuetze(
        doc, {.name = "Gerber", .vorname = "Ida", .sektion = sektion, .lizenz = 42});
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The panes are rebuilt after the direct document changes, so that enabling is read again.
    frame->RebuildPanes(false);
    ASSERT_TRUE(Enabled(cmd::kResultateErfassen));

    // Types into the dialog once it is open: the shooter's licence, Return, the result,
    // Return, and Escape to close the empty line.
    QString shown;
    test::WhenModal<> typing([&](QWidget* dlg) {
        // The keys go to the active window: ask for it until the dialog has it. One that
        // never gets it fails the test and is closed, instead of waiting for ever.
        for (int i = 0; i < 500 && QApplication::activeWindow() != dlg; ++i) {
            dlg->activateWindow();
            QTest::qWait(10);
        }
        if (QApplication::activeWindow() != dlg) {
            ADD_FAILURE() << "the fast entry never became the active window";
            dlg->close();
            return;
        }
        shown = dlg->objectName();
        // The focus moves between the entry's fields, so each key goes to whichever widget
        // currently has it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // Ctrl+R blocks in the modal entry while the callback types into it.
    QTest::keyClick(frame.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(shown, QStringLiteral("dlgResultate"));
    // No modal window may be left open once the command returns.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(doc.FindSchuetze(id)->punkte, 77);
    EXPECT_TRUE(doc.IsModified());
}

// Each entry of the fast entry is a step of its own: Ctrl+Z in the entry takes back the
// last one and its list follows; the menu then names the entry before.
TEST_F(MainFrameTest, CtrlZInTheFastEntryUndoesItsLastEntry) {
    UiServices services;
    services.dialogs = &dialogs;
    Create(services);
    doc.verein = "Org";
    const int sektion = AddSektion(doc, "S");
    const int ida = test::AddSchuetze(
        doc, {.name = "Gerber", .vorname = "Ida", .sektion = sektion, .lizenz = 42});
    const int max = test::AddSchuetze(
        doc, {.name = "Huber", .vorname = "Max", .sektion = sektion, .lizenz = 43});
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->RebuildPanes(false);

    QStringList listAfterUndo;
    // Held in a std::function so that it can schedule itself again. It retries every 10 ms, with
    // no limit, until the modal entry is open and active.
    std::function<void()> type = [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        if (!dlg || QApplication::activeWindow() != dlg) {
            if (dlg) dlg->activateWindow();
            QTimer::singleShot(10, frame.get(), type);
            return;
        }
        // Two entries, licence 42 with 77 and licence 43 with 81, each confirmed with Return.
        for (const char* entry : {"42", "77", "43", "81"}) {
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(entry));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // Ctrl+Z in the entry takes back only the last entry, Huber's 81.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        auto* liste = dlg->findChild<QTreeWidget*>(QStringLiteral("liste"));
        // Columns 0 and 3 give the name and the result. If the list is not found, the result stays
        // empty and the comparison fails.
        for (int i = 0; liste && i < liste->topLevelItemCount(); ++i)
            listAfterUndo << liste->topLevelItem(i)->text(0) + QStringLiteral(" ") +
                                 liste->topLevelItem(i)->text(3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    // Posted before Ctrl+R; the timer fires inside the modal entry's event loop.
    QTimer::singleShot(0, frame.get(), type);
    QTest::keyClick(frame.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(listAfterUndo, QStringList{QStringLiteral("Gerber Ida 77")});
    EXPECT_EQ(doc.FindSchuetze(ida)->punkte, 77);
    EXPECT_EQ(doc.FindSchuetze(max)->punkte, 0);
    // Undo now names Gerber's remaining entry, and redo names the one that was taken back.
    EXPECT_EQ(frame->Action(cmd::kRueckgaengig)->text(),
              QStringLiteral("&Rückgängig: Resultat Gerber Ida: 77"));
    EXPECT_EQ(frame->Action(cmd::kWiederherstellen)->text(),
              QStringLiteral("&Wiederherstellen: Resultat Huber Max: 81"));
}

// "Exportieren..." is enabled as printing is and hands the document to the export.
TEST_F(MainFrameTest, ExportierenReachesTheExport) {
    // Counts calls instead of exporting, so the test only checks that the command reaches the
    // service.
    struct RecordingExport : ExportView {
        int calls = 0;
        void ExportRanglisten(QWidget*, const CKVDoc&) override { ++calls; }
    } exporter;
    UiServices services;
    services.exporting = &exporter;
    Create(services);
    QAction* action = frame->findChild<QAction*>(QStringLiteral("actionExportieren"));
    ASSERT_NE(action, nullptr);
    // Export follows printing and is disabled while the document has no Verein.
    EXPECT_FALSE(action->isEnabled());
    doc.verein = "Org";
    // The Verein is written directly, so a rebuild is needed to enable the action.
    frame->RebuildPanes(false);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(exporter.calls, 1);
}

// A pipe chosen in "Speichern unter" is refused at once: without a reader, writing into
// it would hold the window up. The document keeps its changes.
TEST_F(MainFrameTest, APipeAsTheFileIsRefusedWithoutWaitingForAReader) {
    Create();
    const std::string fifo = folder + "wettkampf.krv";
    // A named pipe sits at the very path the save-as will choose.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    AddSektion(doc, "Horn");
    // Marked modified explicitly, so the check below shows that the refusal keeps the changes.
    doc.SetModified(true);
    chooser.answers.push_back(fifo);
    frame->RunCommand(cmd::kSpeichernUnter);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler");
    EXPECT_EQ(prompt.Last().text,
              "Datei konnte nicht gespeichert werden:\r\n" + fifo +
                  "\r\n\r\nIst keine gewöhnliche Datei, sondern eine Pipe oder ein Gerät; bitte "
                  "eine Datei wählen");
    EXPECT_TRUE(doc.IsModified());
    // The pipe is left in place, not replaced by a regular file.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    // Answers the save question when closing, so the close does not block the test.
    prompt.Answer(PromptAnswer::No);
    frame->close();
}

}  // namespace
}  // namespace korvane
