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
#include "ui/app/MainWindowFixture.h"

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

// The main window of the fixture with the usual recovery delays and a watch that looks
// every 5 ms; the user's files go to Dokumente/.
class RecoveryUiTest : public test::MainWindowFixture {
protected:
    RecoveryUiTest() {
        recovery = RecoveryDelays{30'000, 120'000, 5};
        fs::create_directories(userFolder);
    }

    // Lets the watch see the change at the clock's time, then moves the clock on.
    void SeeChangeThenAdvance(uint64_t ms) {
        WaitForNextWatch();
        clock.Advance(ms);
    }
    // The watch's look after a write: the written copy, or its failure, is shown.
    void WaitForTheWriteShown() {
        WaitForNextWatch();  // hands the copy to the writing thread
        frame->Recovery().Flush();
        WaitForNextWatch();  // shows how it went
    }

    std::string userFolder = folder + "Dokumente/";
};

// The window writes its copy on its own timer; the process then ends without a close
// (the window is dropped as a kill would drop it), and the next start brings it back.
TEST_F(RecoveryUiTest, ChangesInTheWindowComeBackAtTheNextStartAfterAKill) {
    Create();
    chooser.answers.push_back(userFolder + "wettkampf.krv");
    frame->RunCommand(cmd::kSpeichernUnter);
    const std::string saved = ReadAll(userFolder + "wettkampf.krv");

    doc.verein = "SG Horn";
    const int sektion = test::AddSektion(doc, "Horn");
    test::AddSchuetze(doc,
                      {"Käser", "Nina", sektion, 4, 93, 3, 0, 777001, DateTime::Date(2012, 2, 29)});
    frame->UpdateCommandUi();
    SeeChangeThenAdvance(29'000);
    WaitForNextWatch();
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
              "Nicht gespeicherte Änderungen von wettkampf.krv vom 01.03.2024 08:00 "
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

        test::RecordingPrompt startPrompt;
        startPrompt.Answer(answer);
        CKVApp app(settings, startPrompt, chooser, clock, paths);
        ASSERT_TRUE(app.InitInstance({QString::fromStdString(file), QStringLiteral("-nosplash")}));
        ASSERT_EQ(startPrompt.messages.size(), 1u);
        EXPECT_EQ(startPrompt.Last().text,
                  "Nicht gespeicherte Änderungen von Unbenannt vom 01.03.2024 08:00 "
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
            startPrompt.Answer(PromptAnswer::No);
            app.MainFrame()->close();
            EXPECT_EQ(CopiesIn(paths.RecoveryFolder()), 0);
        }
    }
}

// A copy that cannot be written is told once, outside the dialogs, and the status bar
// warns until a write works again; it is tried again each quiet time without a change.
TEST_F(RecoveryUiTest, ACopyThatCannotBeWrittenIsToldOnceAndShownUntilItWorks) {
    std::string blocked = paths.RecoveryFolder();
    while (!blocked.empty() && blocked.back() == '/') blocked.pop_back();
    std::ofstream(blocked) << "kein Ordner";
    Create();
    frame->show();
    auto* warning = frame->findChild<QLabel*>(QStringLiteral("recoveryWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isVisible());

    for (const char* sektion : {"Horn", "Arbon"}) {
        test::AddSektion(doc, sektion);
        SeeChangeThenAdvance(30'000);
        WaitForTheWriteShown();
        EXPECT_TRUE(warning->isVisible()) << sektion;
    }
    ASSERT_EQ(prompt.messages.size(), 1u) << "told once for the run of failures";
    EXPECT_EQ(prompt.Last().heading, "Wiederherstellungskopie");
    EXPECT_NE(prompt.Last().text.find("konnte nicht geschrieben werden"), std::string::npos);

    // Writable again: without a change, the copy is tried again when the quiet time is
    // up, and the warning goes.
    fs::remove(blocked);
    clock.Advance(29'000);
    WaitForTheWriteShown();
    EXPECT_TRUE(warning->isVisible()) << "tried again before the quiet time";
    clock.Advance(1'000);
    QTRY_VERIFY(!warning->isVisible());
    EXPECT_FALSE(frame->Recovery().CopyPath().empty());
    EXPECT_EQ(prompt.messages.size(), 1u);
    prompt.Answer(PromptAnswer::No);
    frame->close();
}

}  // namespace
}  // namespace korvane
