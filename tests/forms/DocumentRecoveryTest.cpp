/*
 * Tests of recovery copies for unsaved changes. RecoveryPolicy turns the modified flag, the change
 * count and the time in milliseconds into a step: write a copy, remove it, or do nothing.
 * DocumentRecovery applies those steps to one CKVDoc, writing the copy and an .info index into the
 * recovery folder of FixedAppPaths. A later session offers copies left by a session that ended
 * without closing, and restores the one the user accepts. The fixture shares a FixedClock, prompt
 * and chooser between DocumentCommands and the recovery, so a test changes the document, calls
 * Check, advances the clock and calls Check again. The last two tests kill forked processes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "core/Text.h"
#include "core/WholeFile.h"
#include "files/KrvWriter.h"
#include "files/RecoveryStore.h"
#include "forms/DocumentCommands.h"
#include "forms/DocumentRecovery.h"
#include "forms/RecoveryPolicy.h"
#include "support/KillRounds.h"
#include "support/RecordBuilders.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using Step = RecoveryStep;

// One call to RecoveryPolicy::Look: the time in milliseconds, the modified flag, the change count,
// and the step the call must return.
struct Look {
    uint64_t at;
    bool modified;
    uint64_t changes;
    Step expect;
};

// The cases show the timing rules. A write is due 30,000 after the last new change count, and at
// most 120,000 after the first change not yet copied. In steady typing the first copy is due at
// 120,000, counted from 0. The next change, seen at 140,000, is then written at 260,000. A save
// gives one Remove and no more.
TEST(RecoveryPolicyTest, WritesAfterTheQuietTimeAtLeastEveryTwoMinutesAndRemovesWhenSaved) {
    const struct {
        const char* name;
        std::vector<Look> looks;
    } cases[] = {
        {"one change, then quiet",
         {{0, true, 1, Step::None},
          {29'999, true, 1, Step::None},
          {30'000, true, 1, Step::Write},
          {90'000, true, 1, Step::None}}},
        {"every change starts the quiet time again",
         {{0, true, 1, Step::None},
          {20'000, true, 2, Step::None},
          {49'999, true, 2, Step::None},
          {50'000, true, 2, Step::Write}}},
        {"steady typing is written every two minutes",
         {{0, true, 1, Step::None},
          {25'000, true, 2, Step::None},
          {50'000, true, 3, Step::None},
          {75'000, true, 4, Step::None},
          {100'000, true, 5, Step::None},
          {119'999, true, 6, Step::None},
          {120'000, true, 7, Step::Write},
          // No change waits longer than two minutes for its copy.
          {140'000, true, 8, Step::None},
          {259'999, true, 12, Step::None},
          {260'000, true, 13, Step::Write}}},
        {"a save removes the copy once",
         {{0, true, 1, Step::None},
          {30'000, true, 1, Step::Write},
          {31'000, false, 1, Step::Remove},
          {32'000, false, 1, Step::None},
          {33'000, true, 2, Step::None},
          {63'000, true, 2, Step::Write}}},
        {"saved before the copy was due",
         {{0, true, 1, Step::None},
          {10'000, false, 1, Step::None},
          {60'000, false, 1, Step::None}}},
        {"a change after the copy waits its own quiet time",
         {{0, true, 1, Step::None},
          {30'000, true, 1, Step::Write},
          {200'000, true, 2, Step::None},
          {229'999, true, 2, Step::None},
          {230'000, true, 2, Step::Write}}},
    };
    // Each case gets a fresh policy, so state from one case cannot reach the next.
    for (const auto& c : cases) {
        RecoveryPolicy policy;
        for (const Look& l : c.looks)
            EXPECT_EQ(policy.Look(l.modified, l.changes, l.at), l.expect)
                << c.name << " at " << l.at;
    }
}

TEST(RecoveryPolicyTest, ARestoredCopyIsNotWrittenAgainUntilTheNextChange) {
    RecoveryPolicy policy;
    // Adopted(4) says the copy on disk already holds change count 4. Count 4 therefore writes
    // nothing even at 500,000. Count 5, first seen at 500,000, is written at 530,000. After
    // Removed, a saved document gets None, not Remove.
    policy.Adopted(4);
    EXPECT_EQ(policy.Look(true, 4, 500'000), Step::None);
    EXPECT_EQ(policy.Look(true, 5, 500'000), Step::None);
    EXPECT_EQ(policy.Look(true, 5, 530'000), Step::Write);
    policy.Removed();
    EXPECT_EQ(policy.Look(false, 5, 531'000), Step::None);
}

// A copy that did not reach the disk is tried again each quiet time, without a change;
// once one works, nothing more is written until the next change.
TEST(RecoveryPolicyTest, ACopyThatFailedIsWrittenAgainEachQuietTimeUntilOneWorks) {
    // The fourth argument of Look reports that the last copy failed. It is written at 30,000,
    // reported failed from 31,000 on, and tried again at 60,000 and 90,000. It is reported written
    // at 91,000, and after that nothing more is written.
    RecoveryPolicy policy;
    const struct {
        uint64_t at;
        bool failed;
        Step expect;
    } looks[] = {
        {0, false, Step::None},      {30'000, false, Step::Write}, {31'000, true, Step::None},
        {59'999, true, Step::None},  {60'000, true, Step::Write},  {61'000, true, Step::None},
        {90'000, true, Step::Write}, {91'000, false, Step::None},  {500'000, false, Step::None},
    };
    for (const auto& l : looks)
        EXPECT_EQ(policy.Look(true, 1, l.at, l.failed), l.expect) << "at " << l.at;
    // A save while the copy fails removes it once; a saved document writes no copy.
    EXPECT_EQ(policy.Look(false, 1, 600'000, true), Step::Remove);
    EXPECT_EQ(policy.Look(false, 1, 700'000, true), Step::None);
}

// Keeps only the permission bits, since 07777 drops the file type. It returns 0 when stat fails,
// so a missing file fails every mode check.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Returns an empty string when the read fails, so a missing copy compares unequal to any written
// document.
std::string ReadAll(const std::string& path) {
    WholeFile f;
    return f.Read(path) == 0 ? std::string(f.View()) : std::string();
}

// Files in the recovery folder, temporary ones included.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form gives an empty list for a missing folder instead of throwing. The names
    // are sorted so comparisons do not depend on directory order.
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The window's document commands and its recovery copy, on one document.
class DocumentRecoveryTest : public ::testing::Test {
protected:
    // Members start in declaration order, so home comes before paths and every part of the
    // environment comes before commands. Keep that order when adding members. The recovery folder
    // lies inside the temporary home.
    DocumentRecoveryTest()
        : paths(home.Path()),
          commands(DocumentEnvironment{
              doc, prompt, chooser, clock, paths, recent, dataFolder, {}, {}, {}, {}, {}}) {}

    // The default delays give the 30,000 quiet time. The fork tests pass {0, 0, 1}, so a copy is
    // written at the first Check, with no clock advance.
    std::unique_ptr<DocumentRecovery> MakeRecovery(CKVDoc& d, RecoveryDelays delays = {}) {
        return std::make_unique<DocumentRecovery>(d, clock, paths.RecoveryFolder(), delays);
    }

    // A saved competition with one unsaved change, and a copy of it on disk.
    void CopyOfSavedCompetition(DocumentRecovery& recovery) {
        // The save gives the document a path, which the copy's index records. The second Sektion
        // is the change the copy must hold.
        test::AddSektion(doc, "Gespeichert");
        chooser.answers.push_back(userFiles / "wettkampf.krv");
        ASSERT_TRUE(commands.SaveAs());
        test::AddSektion(doc, "Ungespeichert");
        // The first Check sees the change and the one 30,000 later writes the copy.
        recovery.Check();
        clock.Advance(30'000);
        recovery.Check();
        ASSERT_FALSE(recovery.CopyPath().empty());
        ASSERT_TRUE(fs::exists(recovery.CopyPath()));
    }

    test::TempDir home;
    test::TempDir userFiles;
    FixedAppPaths paths;
    FixedClock clock{DateTime::Make(2024, 5, 17, 10, 0, 0)};
    CKVDoc doc;
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
    RecentFileList recent{4};
    std::string dataFolder;
    DocumentCommands commands;
};

TEST_F(DocumentRecoveryTest, TheCopyIsPrivateInTheProgramFolderAndHoldsTheDocument) {
    // A folder left wider by someone is tightened; the user's umask does not count.
    fs::create_directories(paths.RecoveryFolder());
    // The folder is created 0755 beforehand and umask 022 is set, so the 0700 and 0600 checks
    // below show that the recovery sets its modes itself.
    chmod(paths.RecoveryFolder().c_str(), 0755);
    const mode_t oldMask = umask(022);
    auto recovery = MakeRecovery(doc);
    test::AddSektion(doc, "Gespeichert");
    chooser.answers.push_back(userFiles / "wettkampf.krv");
    ASSERT_TRUE(commands.SaveAs());
    test::AddSektion(doc, "Ungespeichert");
    recovery->Check();
    // At 29,999 nothing is due; one more millisecond reaches exactly 30,000.
    clock.Advance(29'999);
    recovery->Check();
    EXPECT_TRUE(recovery->CopyPath().empty()) << "written before the quiet time";
    clock.Advance(1);
    recovery->Check();
    umask(oldMask);

    const std::string copy = recovery->CopyPath();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(recovery->LastError(), 0);
    EXPECT_EQ(FolderOf(copy), paths.RecoveryFolder());
    // Beside the file only its lock, which says that a window has it open.
    EXPECT_EQ(Listing(userFiles.Path()),
              (std::vector<std::string>{".wettkampf.krv.lock", "wettkampf.krv"}));
    EXPECT_EQ(ModeOf(paths.RecoveryFolder()), 0700u);
    EXPECT_EQ(ReadAll(copy), WriteKrvDaten(doc));
    // The index is the copy's path with its last four characters replaced by ".info".
    const std::string index = copy.substr(0, copy.size() - 4) + ".info";
    // Every file in the folder, index included, must be 0600.
    for (const std::string& file : Listing(paths.RecoveryFolder()))
        EXPECT_EQ(ModeOf(paths.RecoveryFolder() + file), 0600u) << file;
    std::string original;
    DateTime time;
    ASSERT_TRUE(ParseRecoveryIndex(ReadAll(index), original, time));
    EXPECT_EQ(original, userFiles / "wettkampf.krv");
    // The recorded time is 10:00:00, the clock at the Check that first saw the change, although
    // the copy was written at 10:00:30.
    EXPECT_EQ(time, DateTime::Make(2024, 5, 17, 10, 0, 0));
}

// The copy stays only where the document keeps its changes: a cancelled prompt, or an open whose
// file dialog was cancelled after "No".
TEST_F(DocumentRecoveryTest, SavingGivingUpOrReplacingTheChangesRemovesTheCopy) {
    const std::string other = userFiles / "anderer.krv";
    const struct {
        const char* name;
        std::function<void()> act;
        bool copyStays;
    } cases[] = {
        {"Speichern", [this] { commands.Save(); }, false},
        {"Neu, Nein",
         [this] {
             prompt.Answer(PromptAnswer::No);
             commands.New();
         },
         false},
        {"Neu, Abbrechen",
         [this] {
             prompt.Answer(PromptAnswer::Cancel);
             commands.New();
         },
         true},
        {"Öffnen, Nein",
         [this, other] {
             prompt.Answer(PromptAnswer::No);
             chooser.answers.push_back(other);
             commands.Open();
         },
         false},
        {"Öffnen, Nein, Dialog abgebrochen",
         [this] {
             prompt.Answer(PromptAnswer::No);
             chooser.answers.push_back(std::nullopt);
             commands.Open();
         },
         true},
        {"Schliessen, Nein",
         [this] {
             prompt.Answer(PromptAnswer::No);
             commands.QueryClose();
         },
         false},
    };
    {
        // A real file is written so that the "Öffnen" case has something to load.
        CKVDoc o;
        test::AddSektion(o, "Andere");
        std::ofstream(other, std::ios::binary) << WriteKrvDaten(o);
    }
    for (const auto& c : cases) {
        // The document is reset and each case gets its own recovery, because an earlier case may
        // have replaced or kept the document.
        doc.SetNewDocumentValues(clock);
        auto recovery = MakeRecovery(doc);
        CopyOfSavedCompetition(*recovery);
        const std::string copy = recovery->CopyPath();
        c.act();
        recovery->Check();  // as the window does after every command
        recovery->Flush();
        EXPECT_EQ(fs::exists(copy), c.copyStays) << c.name;
        if (!c.copyStays) {
            // Destroying the recovery after a removal must leave the folder empty, so no index or
            // temporary file remains.
            recovery.reset();
            EXPECT_TRUE(Listing(paths.RecoveryFolder()).empty()) << c.name;
        } else {
            // A copy that stays is discarded so the next case starts with an empty folder.
            recovery->Discard();
        }
    }
}

TEST_F(DocumentRecoveryTest, ACopyLeftByAGoneSessionIsOfferedAndYesRestoresIt) {
    {
        auto killed = MakeRecovery(doc);
        CopyOfSavedCompetition(*killed);
        // The later change at 10:07 replaces the first copy. Only one question follows, and it
        // names 10:07.
        clock.Set(DateTime::Make(2024, 5, 17, 10, 7, 0));
        test::AddSchuetze(doc, {"Muster", "Lea", 1, 2, 88});
        killed->Check();
        clock.Advance(30'000);
        killed->Check();
    }  // the session ends without a close: as if it had been killed

    CKVDoc restored;
    auto recovery = MakeRecovery(restored);
    prompt.Answer(PromptAnswer::Yes);
    // OfferCopies returns true only when a copy was restored.
    ASSERT_TRUE(recovery->OfferCopies(prompt));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().text,
              "Nicht gespeicherte Änderungen von wettkampf.krv vom 17.05.2024 10:07 "
              "wiederherstellen?");
    EXPECT_EQ(prompt.Last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(WriteKrvDaten(restored), WriteKrvDaten(doc));
    // The restored document is still modified and takes the original path and title. The recent
    // list keeps only the earlier SaveAs entry.
    EXPECT_TRUE(restored.IsModified());
    EXPECT_EQ(restored.FilePath(), userFiles / "wettkampf.krv");
    EXPECT_EQ(restored.Title(), "wettkampf.krv");
    EXPECT_EQ(recent.Entries(), std::vector<std::string>{userFiles / "wettkampf.krv"})
        << "the copy is no recent file";

    // The restored copy is this session's now: not offered to another, gone with a save.
    CKVDoc third;
    test::RecordingPrompt quiet;
    // A third session sees the adopted copy as belonging to a running session, so it asks nothing.
    EXPECT_FALSE(MakeRecovery(third)->OfferCopies(quiet));
    EXPECT_TRUE(quiet.messages.empty());
    // After adoption, Check keeps the copy on disk; it only stops rewriting it.
    recovery->Check();
    EXPECT_TRUE(fs::exists(recovery->CopyPath()));
    test::RecordingPrompt savePrompt;
    std::string unused;
    test::ScriptedFileChooser noChooser;
    // The save needs no file chooser, because the restored document already has its path.
    DocumentCommands restoredCommands(DocumentEnvironment{
        restored, savePrompt, noChooser, clock, paths, recent, unused, {}, {}, {}, {}, {}});
    ASSERT_TRUE(restoredCommands.Save());
    recovery->Check();
    recovery.reset();
    EXPECT_TRUE(Listing(paths.RecoveryFolder()).empty());
}

TEST_F(DocumentRecoveryTest, NoRemovesTheCopyAndAnUntitledDocumentIsNamedSo) {
    {
        auto killed = MakeRecovery(doc);
        test::AddSektion(doc, "Neu");
        killed->Check();
        clock.Advance(30'000);
        killed->Check();
        // Flush runs before the scope ends, as the other tests do before the disk is read.
        killed->Flush();
    }
    CKVDoc other;
    test::AddSektion(other, "Bleibt");
    other.SetModified(false);
    auto recovery = MakeRecovery(other);
    // Answering No deletes the copy and leaves the open document untouched. A second offer then
    // asks nothing.
    prompt.Answer(PromptAnswer::No);
    EXPECT_FALSE(recovery->OfferCopies(prompt));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().text,
              "Nicht gespeicherte Änderungen von Unbenannt vom 17.05.2024 10:00 "
              "wiederherstellen?");
    EXPECT_EQ(other.SektionCount(), 1u);
    EXPECT_FALSE(other.IsModified());
    EXPECT_TRUE(Listing(paths.RecoveryFolder()).empty());
    EXPECT_FALSE(recovery->OfferCopies(prompt));
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(DocumentRecoveryTest, TheCopyOfASessionThatStillRunsIsNotOffered) {
    auto running = MakeRecovery(doc);
    test::AddSektion(doc, "Läuft");
    running->Check();
    clock.Advance(30'000);
    running->Check();
    running->Flush();

    CKVDoc second;
    test::RecordingPrompt secondPrompt;
    auto secondRecovery = MakeRecovery(second);
    // While the first recovery object exists, its copy is not offered. After reset it is.
    EXPECT_FALSE(secondRecovery->OfferCopies(secondPrompt));
    EXPECT_TRUE(secondPrompt.messages.empty());

    running.reset();
    secondPrompt.Answer(PromptAnswer::Yes);
    EXPECT_TRUE(secondRecovery->OfferCopies(secondPrompt));
    EXPECT_EQ(second.SektionCount(), 1u);
}

// A real process: it writes its copy and is killed with SIGKILL; the next one restores.
TEST_F(DocumentRecoveryTest, AProcessKilledAfterItsCopyLosesNoChange) {
    test::AddSektion(doc, "Sektion A");
    test::AddGruppe(doc, 1, "Gruppe 1");
    test::AddSchuetze(doc, {"Brändli", "Jürg", 1, 3, 91, 2, 1, 123456, DateTime::Date(2011, 4, 9)});
    doc.verein = "SG Quarnholt";
    // Flushing before fork stops the child from writing buffered output a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        {
            auto recovery = MakeRecovery(doc, {0, 0, 1});
            recovery->Check();
            recovery->Flush();
            kill(getpid(), SIGKILL);
        }
        // This is reached only if the kill did not stop the child; the signal check below then
        // fails.
        _exit(1);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    CKVDoc restored;
    prompt.Answer(PromptAnswer::Yes);
    ASSERT_TRUE(MakeRecovery(restored)->OfferCopies(prompt));
    EXPECT_EQ(WriteKrvDaten(restored), WriteKrvDaten(doc));
}

// Killed at random moments while copies are written one after the other: what is
// offered afterwards always loads.
TEST_F(DocumentRecoveryTest, AKillWhileTheCopyIsWrittenNeverLeavesAHalfCopy) {
    // Each copy holds 150 shooters, so it is big enough to take time to write.
    for (int i = 0; i < 150; ++i)
        test::AddSchuetze(doc, {"Name" + std::to_string(i), "Vorname", 0, 1 + i % 6, 80});
    // The fixed seed makes the kill moments repeat between runs for the same window.
    std::mt19937 rng(7);
    // It adds a Sektion and writes a copy each turn, forever; only the kill ends it.
    auto work = [this] {
        auto recovery = MakeRecovery(doc, {0, 0, 1});
        for (int i = 0;; ++i) {
            test::AddSektion(doc, "Sektion " + std::to_string(i));
            recovery->Check();
            recovery->Flush();
        }
    };
    // The kill window is twice the time of one full write, plus a margin, so kills land before,
    // during and between writes.
    const long window = 2 * test::Measure([&] {
                            auto recovery = MakeRecovery(doc, {0, 0, 1});
                            recovery->Check();
                            recovery->Flush();
                            recovery->Discard();
                        });
    int offered = 0;
    for (int round = 0; round < 12; ++round) {
        test::RunAndKill(work, rng, window + 2000);
        CKVDoc restored;
        test::RecordingPrompt answers;
        answers.Answer(PromptAnswer::Yes);
        auto recovery = MakeRecovery(restored);
        if (recovery->OfferCopies(answers)) {
            ++offered;
            EXPECT_EQ(answers.messages.size(), 1u) << "only the question, no file error";
            // Every restored copy has all 150 shooters and at least one added Sektion, because a
            // copy is written only after a Sektion was added.
            EXPECT_EQ(restored.SchuetzeCount(), 150u);
            EXPECT_GE(restored.SektionCount(), 1u);
            recovery->Discard();
        } else {
            // Killed before its first copy: nothing to offer, the scripted Ja stays unused.
            EXPECT_TRUE(answers.messages.empty());
            answers.answers.clear();
        }
        recovery.reset();
        // Even after a kill in the middle of a write, the folder must be empty once the round
        // ends, temporary files included.
        EXPECT_TRUE(Listing(paths.RecoveryFolder()).empty()) << "round " << round;
    }
    // At least one round must restore a copy, or the test would check nothing.
    EXPECT_GT(offered, 0);
}

}  // namespace
}  // namespace korvane
