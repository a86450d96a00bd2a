/*
 * Drives the main window through undo and redo of document edits, checking the document, its
 * modified flag, the window title, the list pane and the text and enabled state of the undo and
 * redo actions. The fixture builds a CMainFrame over in-memory settings, a scripted file chooser,
 * a recording prompt and fake dialogs, fills a competition with one section and three shooters,
 * saves it into a temporary folder and reopens it. Each test therefore starts from a saved file
 * with an empty history, and `saved` holds that file's serialized bytes for comparing a restored
 * document.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <memory>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "core/SettingsStore.h"
#include "files/KrvWriter.h"
#include "forms/Commands.h"
#include "support/FakeDialogs.h"
#include "support/RecordingPrompt.h"
#include "ui/UiTestSupport.h"
#include "ui/app/MainFrame.h"
#include "ui/panes/KVView.h"
#include "ui/panes/ViewList.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

class UndoRedoTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiServices services;
        services.dialogs = &dialogs;
        // Every dependency is a fixture member declared before `frame`, so each one exists before
        // the frame is built and is destroyed only after it.
        MainFrameDeps deps{doc, settings, prompt, chooser, clock, paths, recent, services, false};
        frame = std::make_unique<CMainFrame>(deps);
        // A saved competition of one section and three shooters.
        doc.verein = "Horn";
        const int s = AddSektion(doc, "Horn");
        for (const char* name : {"Aebi", "Berger", "Christen"}) AddSchuetze(doc, {name, "x", s});
        // Queued before "Speichern unter" so the save takes this path from the chooser instead of
        // asking the user.
        chooser.answers.push_back(folder + "wettkampf.krv");
        frame->RunCommand(cmd::kSpeichernUnter);
        ASSERT_FALSE(doc.IsModified());
        // Snapshot of the saved state; an undo that returns to it must write the same bytes.
        saved = WriteKrvDaten(doc);
        // Reopening gives the test the history of a freshly opened file, which the second test
        // shows to be empty.
        frame->Documents().OpenByPath(folder + "wettkampf.krv", false);
        // With the shooters node current, the list pane shows the three shooters that the first
        // test counts.
        frame->Tree()->setCurrentItem(frame->Tree()->FindNode(node::kSchuetzen));
    }

    QString Text(int id) { return frame->Action(id)->text(); }
    bool Enabled(int id) { return frame->Action(id)->isEnabled(); }

    test::TempDir dir;
    // `dir` is declared before `folder`, so member initialization has already created the
    // temporary directory when its path is read here.
    const std::string folder = dir.Path();
    FixedAppPaths paths{folder, folder};
    FixedClock clock{DateTime::Make(2024, 3, 1, 8, 0, 0)};
    CKVDoc doc;
    MemorySettingsStore settings;
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
    RecentFileList recent{4};
    test::FakeDialogs dialogs;
    std::unique_ptr<CMainFrame> frame;
    std::string saved;
};

// A delete through the window is one step: Ctrl+Z brings the shooter back, Ctrl+Y takes
// him again, the menu names the step, and the modified flag follows the saved state.
TEST_F(UndoRedoTest, ADeleteIsUndoneAndRedoneByKeyAndTheMenuNamesIt) {
    // Before any edit there is nothing to undo, and the action shows its bare text with no step
    // name.
    EXPECT_FALSE(Enabled(cmd::kRueckgaengig));
    EXPECT_EQ(Text(cmd::kRueckgaengig), QStringLiteral("&Rückgängig"));
    CViewList* list = frame->List();
    ASSERT_EQ(list->Model().rowCount(), 3);
    // The window is shown and made active so that the Ctrl+Z and Ctrl+Y clicks below reach its
    // shortcuts.
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    list->setFocus();  // Del acts on the list
    // Row 1 is the middle one of the three shooters; ClearAndSelect with Rows makes it the only
    // selected row.
    list->selectionModel()->setCurrentIndex(
        list->Model().index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The delete asks for confirmation, so the Yes answer is queued before the command runs.
    prompt.Answer(PromptAnswer::Yes);
    frame->RunCommand(cmd::kLoeschen);
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("*wettkampf.krv - KRV")) << "unsaved changes";
    EXPECT_TRUE(Enabled(cmd::kRueckgaengig));
    EXPECT_EQ(Text(cmd::kRueckgaengig), QStringLiteral("&Rückgängig: Schütze löschen"));

    QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.SchuetzeCount(), 3u);
    // Undo restores the document byte for byte, so its written form equals the snapshot taken
    // after saving.
    EXPECT_EQ(WriteKrvDaten(doc), saved);
    EXPECT_FALSE(doc.IsModified());  // back at the saved state
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("wettkampf.krv - KRV"));
    EXPECT_EQ(list->Model().rowCount(), 3);
    EXPECT_EQ(Text(cmd::kWiederherstellen), QStringLiteral("&Wiederherstellen: Schütze löschen"));

    QTest::keyClick(frame.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(list->Model().rowCount(), 2);
    // After the redo, the single step is back on the undo side and nothing remains to redo.
    EXPECT_FALSE(Enabled(cmd::kWiederherstellen));
}

// Saving keeps the history; opening another file clears it.
TEST_F(UndoRedoTest, SavingKeepsTheHistoryAndOpeningClearsIt) {
    // Stands in for the sections dialog: when it runs, it adds one section to the document it is
    // given.
    dialogs.effect = [](CKVDoc& d, const char*, int) { AddSektion(d, "Neu"); };
    frame->RunCommand(cmd::kSektionen);
    // Two sections: the one from SetUp plus "Neu".
    ASSERT_EQ(doc.SektionCount(), 2u);
    EXPECT_EQ(Text(cmd::kRueckgaengig), QStringLiteral("&Rückgängig: Sektionen erfassen"));
    // The file already has a path from SetUp, so plain "Speichern" needs no chooser answer.
    frame->RunCommand(cmd::kSpeichern);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(Enabled(cmd::kRueckgaengig));
    frame->RunCommand(cmd::kRueckgaengig);
    EXPECT_EQ(doc.SektionCount(), 1u);
    EXPECT_TRUE(doc.IsModified());  // the file holds the new section
    frame->RunCommand(cmd::kWiederherstellen);
    // Redo returns to the state that was saved, so the flag clears even though that state was
    // reached by redoing.
    EXPECT_FALSE(doc.IsModified());

    // Opening the same file again drops the whole history, both the undo and the redo sides.
    frame->Documents().OpenByPath(folder + "wettkampf.krv", false);
    EXPECT_FALSE(Enabled(cmd::kRueckgaengig));
    EXPECT_FALSE(Enabled(cmd::kWiederherstellen));
}

}  // namespace
}  // namespace korvane
