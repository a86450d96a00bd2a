/*
 * Start-up tests of the application object. Each builds a CKVApp on injected settings, prompt,
 * file chooser, a fixed clock and paths in a temporary folder. It calls InitInstance with a
 * command line and inspects the window, document, recent list, desktop integration files and
 * settings that remain. A false return means the program ends without a main window, as with an
 * unloadable file or the unregister switch. Tests that start twice run the first instance in an
 * inner scope, so its window is gone before the second reads the same settings and folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "core/Version.h"
#include "forms/Commands.h"
#include "support/RecordingPrompt.h"
#include "ui/UiTestSupport.h"
#include "ui/WhenShown.h"
#include "ui/app/KVApp.h"
#include "ui/app/MainFrame.h"

namespace korvane {
namespace {

class KVAppTest : public ::testing::Test {
protected:
    // folder is declared before paths, so it is already set when paths is built from it.
    KVAppTest() : folder(test::MakeTempFolder()), paths(folder, folder) {}

    std::string folder;
    FixedAppPaths paths;
    // A fixed clock makes the new document's year predictable.
    FixedClock clock{DateTime::Make(2025, 6, 1, 9, 0, 0)};
    MemorySettingsStore settings;
    test::RecordingPrompt prompt;
    // Save-as and open calls take their paths from this chooser's queued answers, in order.
    test::ScriptedFileChooser chooser;
};

TEST_F(KVAppTest, StartWithoutFileShowsAnEmptyCompetition) {
    CKVApp app(settings, prompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-nosplash")}));
    EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("Unbenannt - KRV"));
    // A document made without a file takes its year from the fixed clock.
    EXPECT_EQ(app.Document().jahr, 2025);
    EXPECT_EQ(app.Document().kranzkurs3, 76);
    EXPECT_TRUE(app.Document().county.empty());
    EXPECT_TRUE(app.MainFrame()->isVisible());
    // The recent-file list holds four entries.
    EXPECT_EQ(app.Recent().Capacity(), 4u);
    // Closing the window ends each test without a visible top-level widget.
    app.MainFrame()->close();
}

TEST_F(KVAppTest, TheWindowGetsTheRecordDialogsSoTheRecordCommandsFollowTheirRules) {
    CKVApp app(settings, prompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-nosplash")}));
    CMainFrame& frame = *app.MainFrame();
    EXPECT_NE(frame.Dialogs(), nullptr);
    EXPECT_TRUE(frame.Action(cmd::kDurchfuehrung)->isEnabled());
    // Sektionen stays disabled while the document has no Verein.
    EXPECT_FALSE(frame.Action(cmd::kSektionen)->isEnabled());
    app.Document().verein = "SG Horn";
    // The field is written directly, so the actions are only re-evaluated by this explicit call.
    frame.UpdateCommandUi();
    EXPECT_TRUE(frame.Action(cmd::kSektionen)->isEnabled());
    EXPECT_TRUE(frame.Action(cmd::kGruppen)->isEnabled());
    EXPECT_TRUE(frame.Action(cmd::kSchuetzen)->isEnabled());
    frame.close();
}

TEST_F(KVAppTest, AFileThatCannotBeLoadedEndsTheProgramAfterItsMessage) {
    CKVApp app(settings, prompt, chooser, clock, paths);
    // A missing file on the command line makes start fail after a single "Dateifehler" message,
    // with no main window built.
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
        // Queued for the SaveAs below; the second run then opens this file from the command line.
        chooser.answers.push_back(folder + "start.krv");
        writer.MainFrame()->Documents().SaveAs();
        writer.MainFrame()->close();
    }
    CKVApp app(settings, prompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance(
        {QString::fromStdString(folder + "start.krv"), QStringLiteral("-nosplash")}));
    EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("start.krv - KRV"));
    EXPECT_EQ(app.Document().verein, "Org");
    // Opening from the command line also puts the file at the front of the recent list.
    EXPECT_EQ(app.Recent().Entries().front(), folder + "start.krv");
    EXPECT_TRUE(prompt.messages.empty());
    app.MainFrame()->close();
}

// The desktop integration goes to the home the test program set up (UiTestMain).
std::string UserDataFile(const std::string& name) {
    // If XDG_DATA_HOME is unset, Qt returns an empty string, and the path becomes "/" plus the
    // name.
    return qEnvironmentVariable("XDG_DATA_HOME").toStdString() + "/" + name;
}

// A settings store that counts what is written into it.
class CountingSettings : public MemorySettingsStore {
public:
    int writes = 0;
    void SetInt(const std::string& s, const std::string& n, int v) override {
        ++writes;
        MemorySettingsStore::SetInt(s, n, v);
    }
    void SetText(const std::string& s, const std::string& n, const std::string& v) override {
        ++writes;
        MemorySettingsStore::SetText(s, n, v);
    }
};

TEST_F(KVAppTest, EveryStartRegistersTheProgramAndMakesTheDataFolder) {
    CKVApp app(settings, prompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-nosplash")}));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "Daten"));
    // The desktop entry and the MIME package are both written under the data home on a plain
    // start.
    EXPECT_TRUE(std::filesystem::exists(UserDataFile("applications/korvane.desktop")));
    EXPECT_TRUE(std::filesystem::exists(UserDataFile("mime/packages/korvane.xml")));
    // The stored build is the program's own, so the next start finds no change.
    EXPECT_EQ(settings.GetText("KRV", "Build", ""), std::to_string(kProgramBuild));
    EXPECT_TRUE(prompt.messages.empty());
    app.MainFrame()->close();
}

TEST_F(KVAppTest, AChangedBuildAsksForTheShortcutBeforeTheWindowOpens) {
    // A stored build other than the current one triggers the shortcut question at start.
    settings.SetText("KRV", "Build", "78");
    // Answering No still lets start go on; the question is the only message.
    prompt.Answer(PromptAnswer::No);
    CKVApp app(settings, prompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-nosplash")}));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().text, "Verknüpfung auf dem Desktop erstellen?");
    app.MainFrame()->close();
}

TEST_F(KVAppTest, TheUninstallSwitchRemovesTheIntegrationAndEnds) {
    {
        CKVApp first(settings, prompt, chooser, clock, paths);
        ASSERT_TRUE(first.InitInstance({QStringLiteral("-nosplash")}));
        first.MainFrame()->close();
    }
    // The first run must have created the integration, or the removal below would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(UserDataFile("applications/korvane.desktop")));
    // Both spellings are checked. The second one runs after the files are already gone, and it
    // must still report success and exit code 0.
    for (const char* spelling : {"/UnRegister", "--unregister"}) {
        CKVApp app(settings, prompt, chooser, clock, paths);
        // The unregister switch ends start with false but exit code 0, so it counts as success,
        // not failure.
        EXPECT_FALSE(app.InitInstance({QString::fromUtf8(spelling)}));
        EXPECT_EQ(app.ExitCode(), 0);
        EXPECT_EQ(app.MainFrame(), nullptr);
        ASSERT_EQ(prompt.messages.size(), 1u) << spelling;
        EXPECT_EQ(prompt.Last().heading, "Korvane deinstalliert.");
        EXPECT_EQ(prompt.Last().text,
                  "Sie können nun das Programmverzeichnis von ihrem Computer entfernen.");
        EXPECT_EQ(prompt.Last().icon, PromptIcon::Information);
        EXPECT_EQ(prompt.Last().buttons, PromptButtons::Ok);
        EXPECT_FALSE(std::filesystem::exists(UserDataFile("applications/korvane.desktop")));
        EXPECT_FALSE(std::filesystem::exists(UserDataFile("mime/packages/korvane.xml")));
        // The Build setting is removed as well, so a later start is treated as a changed build.
        EXPECT_FALSE(settings.Has("KRV", "Build"));
        // Cleared so that the next spelling's count of one is its own message.
        prompt.messages.clear();
    }
}

TEST_F(KVAppTest, TheUninstallSwitchCreatesNoSettingAndNoDocument) {
    CountingSettings fresh;
    CKVApp app(fresh, prompt, chooser, clock, paths);
    // The switch is matched in upper case too, and a file argument after it is not opened.
    EXPECT_FALSE(app.InitInstance({QStringLiteral("/UNREGISTER"), QStringLiteral("x.krv")}));
    // Not a single setting is written, not even the Build value a normal start stores.
    EXPECT_EQ(fresh.writes, 0);
    EXPECT_EQ(prompt.messages.size(), 1u);
    // The data folder that every normal start makes is not created.
    EXPECT_FALSE(std::filesystem::exists(folder + "Daten"));
    EXPECT_EQ(app.MainFrame(), nullptr);
}

TEST(KVAppUnregister, TheProgramsOwnSettingsFileIsNotCreated) {
    // The production start: the user's settings file, Qt's message box.
    const std::string ini = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() +
                            "/Dornhal Software Engineering/Korvane.ini";
    // Removed first, so an existing file afterwards can only come from this run.
    std::filesystem::remove(ini);
    QString shown;
    // Accepting the box lets InitInstance return; its text is kept for the check below.
    test::WhenModal<QMessageBox> whenShown([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    CKVApp app;
    EXPECT_FALSE(app.InitInstance({QStringLiteral("/unregister")}));
    EXPECT_EQ(app.ExitCode(), 0);
    EXPECT_TRUE(shown.contains(QStringLiteral("Korvane deinstalliert.")));
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(KVAppTest, AFileWhosePathContainsTheSwitchIsOpened) {
    // The second path has "unregister" as a folder name, so that folder must exist before the
    // save.
    std::filesystem::create_directories(folder + "unregister");
    // A file name starting with the switch word, and a folder with that name: neither may be taken
    // as the switch.
    for (const std::string& path :
         {folder + "unregister-2024.krv", folder + "unregister/jugendkurs.krv"}) {
        {
            CKVApp writer(settings, prompt, chooser, clock, paths);
            ASSERT_TRUE(writer.InitInstance({QStringLiteral("-nosplash")}));
            writer.Document().verein = "Org";
            chooser.answers.push_back(path);
            writer.MainFrame()->Documents().SaveAs();
            writer.MainFrame()->close();
        }
        CKVApp app(settings, prompt, chooser, clock, paths);
        ASSERT_TRUE(app.InitInstance({QString::fromStdString(path), QStringLiteral("-nosplash")}))
            << path;
        EXPECT_EQ(app.Document().verein, "Org");
        EXPECT_TRUE(prompt.messages.empty()) << path;
        // A normal start still writes the desktop integration.
        EXPECT_TRUE(std::filesystem::exists(UserDataFile("applications/korvane.desktop")));
        app.MainFrame()->close();
    }
}

TEST(KVAppLocale, QtsFileDialogsShowGermanDatesWhateverTheUsersLocale) {
    // The test program prepares the locale as the program does, before its QApplication.
    const std::string folder = test::MakeTempFolder();
    // Exactly one file, so the model's row count has a fixed target.
    std::ofstream(folder + "daten.krv") << "x";
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(QString::fromStdString(folder));
    // QFileSystemModel fills its rows in the background, so the count is polled rather than read
    // once.
    QTRY_COMPARE(model.rowCount(root), 1);
    // Column 3 of QFileSystemModel is the modification date, which is the text under test.
    const QModelIndex file = model.index(0, 3, root);
    const QDateTime modified = model.lastModified(file);
    EXPECT_EQ(model.data(file).toString().toStdString(),
              QLocale(QLocale::German, QLocale::Switzerland)
                  .toString(modified, QLocale::ShortFormat)
                  .toStdString());
    EXPECT_EQ(QLocale::system().name().toStdString(), "de_CH");

    // Installing the German texts leaves the default locale as de_CH.
    CKVApp::InstallGermanTexts();
    EXPECT_EQ(QLocale().name().toStdString(), "de_CH");
}

}  // namespace
}  // namespace korvane
