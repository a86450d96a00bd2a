/*
 * Starts the whole application against fixed paths, a fixed clock, settings in memory, a recording
 * prompt and a scripted file chooser, then checks the window it makes: title, document defaults,
 * command enabling, the failed load and opening a file named on the command line. Each test that
 * gets a main frame closes it at the end. The last test checks the German Swiss locale that the
 * test program sets up before its QApplication.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFileSystemModel>
#include <QTest>
#include <fstream>

#include "UiTestSupport.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/KVApp.h"
#include "ui/MainFrame.h"

namespace korvane {
namespace {

class KVAppTest : public ::testing::Test {
protected:
    // Each fixture gets a new folder that is kept until the program ends and serves as both of the
    // FixedAppPaths folders, so files from one test never reach another.
    KVAppTest() : folder(test::MakeTempFolder()), paths(folder, folder) {}

    std::string folder;
    FixedAppPaths paths;
    // The clock's year 2025 is what the new document's jahr shows in the first test.
    FixedClock clock{DateTime::Make(2025, 6, 1, 9, 0, 0)};
    MemorySettingsStore settings;
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
};

TEST_F(KVAppTest, StartWithoutFileShowsAnEmptyCompetition) {
    CKVApp app(settings, prompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-nosplash")}));
    EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("Unbenannt - KRV"));
    EXPECT_EQ(app.Document().jahr, 2025);
    EXPECT_EQ(app.Document().kranzkurs3, 76);
    EXPECT_TRUE(app.Document().county.empty());
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_EQ(app.Recent().Capacity(), 4u);
    app.MainFrame()->close();
}

TEST_F(KVAppTest, TheWindowGetsTheRecordDialogsSoTheRecordCommandsFollowTheirRules) {
    CKVApp app(settings, prompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-nosplash")}));
    CMainFrame& frame = *app.MainFrame();
    EXPECT_NE(frame.Dialogs(), nullptr);
    EXPECT_TRUE(frame.Action(cmd::kDurchfuehrung)->isEnabled());
    EXPECT_FALSE(frame.Action(cmd::kSektionen)->isEnabled());
    app.Document().verein = "SG Horn";
    // The document was changed behind the window's back, so the test refreshes the actions before
    // it checks that the section command is now enabled.
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.Action(cmd::kSektionen)->isEnabled());
    EXPECT_TRUE(frame.Action(cmd::kGruppen)->isEnabled());
    EXPECT_TRUE(frame.Action(cmd::kSchuetzen)->isEnabled());
    frame.close();
}

TEST_F(KVAppTest, AFileThatCannotBeLoadedEndsTheProgramAfterItsMessage) {
    CKVApp app(settings, prompt, chooser, clock, paths);
    // A missing file makes InitInstance return false after exactly one message headed Dateifehler,
    // and no main frame is made.
    EXPECT_FALSE(app.InitInstance(
        {QString::fromStdString(folder + "fehlt.krv"), QStringLiteral("-nosplash")}));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler");
    EXPECT_EQ(app.MainFrame(), nullptr);
}

TEST_F(KVAppTest, AFileOnTheCommandLineIsOpenedByPath) {
    // Written through a first program run.
    {
        CKVApp writer(settings, prompt, chooser, clock, paths);
        ASSERT_TRUE(writer.InitInstance({QStringLiteral("-nosplash")}));
        writer.Document().verein = "Org";
        // The scripted chooser answers the Save As file question with this path.
        chooser.answers.push_back(folder + "start.krv");
        writer.MainFrame()->Documents().SaveAs();
        writer.MainFrame()->close();
    }
    CKVApp app(settings, prompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance(
        {QString::fromStdString(folder + "start.krv"), QStringLiteral("-nosplash")}));
    EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("start.krv - KRV"));
    EXPECT_EQ(app.Document().verein, "Org");
    // The opened path must head the recent list of the second run.
    EXPECT_EQ(app.Recent().Entries().front(), folder + "start.krv");
    EXPECT_TRUE(prompt.messages.empty());
    app.MainFrame()->close();
}

TEST(KVAppLocale, QtsFileDialogsShowGermanDatesWhateverTheUsersLocale) {
    // The test program prepares the locale as the program does, before its QApplication.
    const std::string folder = test::MakeTempFolder();
    std::ofstream(folder + "daten.krv") << "x";
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(QString::fromStdString(folder));
    // QFileSystemModel reads the folder in the background, so the row count is polled until the
    // one file written above appears; column 3 is its modification date.
    QTRY_COMPARE(model.rowCount(root), 1);
    const QModelIndex file = model.index(0, 3, root);
    const QDateTime modified = model.lastModified(file);
    EXPECT_EQ(model.data(file).toString().toStdString(),
              QLocale(QLocale::German, QLocale::Switzerland)
                  .toString(modified, QLocale::ShortFormat)
                  .toStdString());
    EXPECT_EQ(QLocale::system().name().toStdString(), "de_CH");

    CKVApp::InstallGermanTexts();
    // InstallGermanTexts must also leave the default locale at de_CH.
    EXPECT_EQ(QLocale().name().toStdString(), "de_CH");
}

}  // namespace
}  // namespace korvane
