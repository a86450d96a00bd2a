#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "core/WholeFile.h"
#include "files/KrvWriter.h"
#include "forms/Commands.h"
#include "forms/DocumentRecovery.h"
#include "support/RecordingPrompt.h"
#include "ui/UiTestSupport.h"
#include "ui/app/KVApp.h"
#include "ui/app/MainFrame.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::string ReadAll(const std::string& path) {
    WholeFile f;
    return f.Read(path) == 0 ? std::string(f.View()) : std::string();
}

// Recovery copies in the folder (the running session's lock file aside).
int CopiesIn(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        n += e.path().extension() == ".krv" || e.path().extension() == ".info";
    return n;
}

class RecoveryUiTest : public ::testing::Test {
protected:
    RecoveryUiTest()
        : folder(test::MakeTempFolder()), paths(folder, folder), userFolder(folder + "Dokumente/") {
        fs::create_directories(userFolder);
    }

    std::string folder;
    FixedAppPaths paths;
    std::string userFolder;
    FixedClock clock{DateTime::Make(2025, 6, 14, 16, 42, 0)};
    MemorySettingsStore settings;
    test::ScriptedFileChooser chooser;

    // The main window with the usual recovery delays and a timer that looks every 5 ms.
    std::unique_ptr<CMainFrame> Frame(CKVDoc& doc, test::RecordingPrompt& prompt,
                                      RecentFileList& recent) {
        return std::make_unique<CMainFrame>(MainFrameDeps{doc,
                                                          settings,
                                                          prompt,
                                                          chooser,
                                                          clock,
                                                          paths,
                                                          recent,
                                                          {},
                                                          false,
                                                          nullptr,
                                                          nullptr,
                                                          RecoveryDelays{30'000, 120'000, 5}});
    }
};

// The window writes its copy on its own timer; the process then ends without a close
// (the window is dropped as a kill would drop it), and the next start brings it back.
TEST_F(RecoveryUiTest, ChangesInTheWindowComeBackAtTheNextStartAfterAKill) {
    CKVDoc doc;
    test::RecordingPrompt prompt;
    RecentFileList recent{4};
    auto frame = Frame(doc, prompt, recent);
    frame->Documents().StartEmpty();
    chooser.answers.push_back(userFolder + "wettkampf.krv");
    frame->RunCommand(cmd::kSpeichernUnter);
    const std::string saved = ReadAll(userFolder + "wettkampf.krv");

    doc.verein = "SG Horn";
    const int sektion = test::AddSektion(doc, "Horn");
    test::AddSchuetze(doc,
                      {"Käser", "Nina", sektion, 4, 93, 3, 0, 777001, DateTime::Date(2012, 2, 29)});
    frame->UpdateCommandUi();
    QTest::qWait(30);  // the timer sees the change
    clock.Advance(29'000);
    QTest::qWait(30);
    EXPECT_TRUE(frame->Recovery().CopyPath().empty()) << "written before the quiet time";
    clock.Advance(1'000);
    QTRY_VERIFY(!frame->Recovery().CopyPath().empty());
    const std::string copy = frame->Recovery().CopyPath();
    EXPECT_EQ(ModeOf(paths.RecoveryFolder()), 0700u);
    EXPECT_EQ(ModeOf(copy), 0600u);
    const std::string before = WriteKrvDaten(doc);
    frame.reset();
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(ReadAll(userFolder + "wettkampf.krv"), saved);

    test::RecordingPrompt startPrompt;
    startPrompt.Answer(PromptAnswer::Yes);
    CKVApp app(settings, startPrompt, chooser, clock, paths);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-nosplash")}));
    ASSERT_EQ(startPrompt.messages.size(), 1u);
    EXPECT_EQ(startPrompt.Last().text,
              "Nicht gespeicherte Änderungen von wettkampf.krv vom 14.06.2025 16:42 "
              "wiederherstellen?");
    EXPECT_EQ(WriteKrvDaten(app.Document()), before);
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("*wettkampf.krv - KRV"));

    // Speichern writes the original file, and the copy is no longer needed.
    app.MainFrame()->RunCommand(cmd::kSpeichern);
    EXPECT_EQ(ReadAll(userFolder + "wettkampf.krv"), before);
    app.MainFrame()->Recovery().Flush();
    EXPECT_FALSE(fs::exists(copy));
    app.MainFrame()->close();
}

TEST_F(RecoveryUiTest, WithAFileOnTheCommandLineTheCopyIsOfferedFirst) {
    const std::string file = userFolder + "start.krv";
    {
        CKVDoc start;
        start.verein = "Aus der Datei";
        std::ofstream(file, std::ios::binary) << WriteKrvDaten(start);
    }
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        CKVDoc lost;
        lost.verein = "Aus der Kopie";
        test::AddSektion(lost, "Ungespeichert");
        DocumentRecovery(lost, clock, paths.RecoveryFolder(), {0, 0, 1}).Check();

        test::RecordingPrompt prompt;
        prompt.Answer(answer);
        CKVApp app(settings, prompt, chooser, clock, paths);
        ASSERT_TRUE(app.InitInstance({QString::fromStdString(file), QStringLiteral("-nosplash")}));
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.Last().text,
                  "Nicht gespeicherte Änderungen von Unbenannt vom 14.06.2025 16:42 "
                  "wiederherstellen?");
        if (answer == PromptAnswer::No) {
            EXPECT_EQ(app.Document().verein, "Aus der Datei");
            EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("start.krv - KRV"));
            EXPECT_EQ(CopiesIn(paths.RecoveryFolder()), 0);
            app.MainFrame()->close();
        } else {
            EXPECT_EQ(app.Document().verein, "Aus der Kopie");
            EXPECT_EQ(app.Document().SektionCount(), 1u);
            EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("*Unbenannt - KRV"));
            EXPECT_EQ(CopiesIn(paths.RecoveryFolder()), 2);
            // Closing without saving gives the changes up, and their copy with them.
            prompt.Answer(PromptAnswer::No);
            app.MainFrame()->close();
            EXPECT_EQ(CopiesIn(paths.RecoveryFolder()), 0);
        }
    }
}

// A copy that cannot be written is told once, outside the dialogs, and the status bar
// warns until a write works again.
TEST_F(RecoveryUiTest, ACopyThatCannotBeWrittenIsToldOnceAndShownUntilItWorks) {
    std::string blocked = paths.RecoveryFolder();
    while (!blocked.empty() && blocked.back() == '/') blocked.pop_back();
    std::ofstream(blocked) << "kein Ordner";
    CKVDoc doc;
    test::RecordingPrompt prompt;
    RecentFileList recent{4};
    auto frame = Frame(doc, prompt, recent);
    frame->Documents().StartEmpty();
    frame->show();
    auto* warning = frame->findChild<QLabel*>(QStringLiteral("recoveryWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isVisible());

    for (const char* sektion : {"Horn", "Arbon"}) {
        test::AddSektion(doc, sektion);
        QTest::qWait(30);  // the timer sees the change
        clock.Advance(30'000);
        QTRY_VERIFY(warning->isVisible());
        QTest::qWait(30);
    }
    ASSERT_EQ(prompt.messages.size(), 1u) << "told once for the run of failures";
    EXPECT_EQ(prompt.Last().heading, "Wiederherstellungskopie");
    EXPECT_NE(prompt.Last().text.find("konnte nicht geschrieben werden"), std::string::npos);

    // Writable again: the warning goes at the next copy.
    fs::remove(blocked);
    test::AddSektion(doc, "Steinach");
    QTest::qWait(30);
    clock.Advance(30'000);
    QTRY_VERIFY(!warning->isVisible());
    EXPECT_EQ(prompt.messages.size(), 1u);
    prompt.Answer(PromptAnswer::No);
    frame->close();
}

}  // namespace
}  // namespace korvane
