#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "files/KrvWriter.h"
#include "forms/DocumentCommands.h"
#include "forms/DocumentRecovery.h"
#include "forms/DocumentSteps.h"
#include "forms/ResultateForm.h"
#include "support/RecordBuilders.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// One run of the program as the window holds it: the document, its steps, the recovery
// copy and journal, and the document commands whose new, open and save restart the steps.
struct Session {
    Session(const AppPaths& paths, const Clock& clock, RecoveryDelays delays = {})
        : commands(DocumentEnvironment{doc,
                                       prompt,
                                       chooser,
                                       clock,
                                       paths,
                                       recent,
                                       dataFolder,
                                       {},
                                       {},
                                       {},
                                       [this] { steps.Reset(doc); },
                                       [this] { steps.MarkSaved(doc); }}),
          recovery(std::in_place, doc, clock, paths.RecoveryFolder(), delays) {
        steps.Reset(doc);
        recovery->Connect(steps);
    }
    // Ends as a killed process does: no close, the files stay.
    void Kill() { recovery.reset(); }
    // The start: what a killed session left is offered; Yes takes it.
    bool Offer(PromptAnswer answer = PromptAnswer::Yes) {
        prompt.Answer(answer);
        return recovery->OfferCopies(prompt);
    }
    void Result(int id, int punkte, const std::string& step) {
        doc.FindSchuetze(id)->punkte = punkte;
        doc.SetModified(true);
        steps.Commit(doc, step);
    }

    CKVDoc doc;
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
    RecentFileList recent{4};
    std::string dataFolder;
    DocumentSteps steps;
    DocumentCommands commands;
    std::optional<DocumentRecovery> recovery;
};

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    return names;
}

class JournalRecoveryTest : public ::testing::Test {
protected:
    JournalRecoveryTest() : paths(home.Path()) {}

    // A saved competition of `shooters` shooters without results.
    void SavedCompetition(Session& s, int shooters) {
        const int sektion = test::AddSektion(s.doc, "Uster");
        for (int i = 0; i < shooters; ++i)
            test::AddSchuetze(s.doc,
                              {"Name" + std::to_string(i), "Vorname", sektion, 1 + i % 6, 0});
        s.chooser.answers.push_back(file);
        ASSERT_TRUE(s.commands.SaveAs());
    }

    test::TempDir home;
    test::TempDir userFiles;
    std::string file = userFiles / "wettkampf.krv";
    FixedAppPaths paths;
    FixedClock clock{DateTime::Make(2024, 5, 17, 10, 0, 0)};
};

// Whatever the base (the copy, the saved file, a new document's journal, a copy written
// without its index), the next start gives the document of the last step, once, and the
// restored session goes on in the same journal.
TEST_F(JournalRecoveryTest, TheNextStartGivesTheLastStep) {
    const struct {
        const char* name;
        bool saved;     // else a new document, never saved
        bool copy;      // a copy written in the middle
        bool tornCopy;  // a newer copy beside the index of the one before
    } cases[] = {
        {"copy and the steps after it", true, true, false},
        {"the saved file and the journal", true, false, false},
        {"a new document's journal", false, false, false},
        {"a copy without its index", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        {
            Session killed(paths, clock);
            if (c.saved) {
                SavedCompetition(killed, 5);
            } else {
                killed.commands.StartEmpty();
                test::AddSektion(killed.doc, "Neu");
                test::AddSchuetze(killed.doc, {"Muster", "Hans", 1, 2, 0});
                killed.steps.Commit(killed.doc, "Schützen erfassen");
            }
            const int first = killed.doc.SchuetzeAt(0).id;
            killed.Result(first, 87, "Resultat Name0 Vorname: 87");
            if (c.copy) {
                killed.recovery->Check();
                clock.Advance(30'000);
                killed.recovery->Check();
                killed.recovery->Flush();
                ASSERT_FALSE(killed.recovery->CopyPath().empty());
            }
            killed.Result(first, 91, "Resultat Name0 Vorname: 91");
            test::AddSchuetze(killed.doc, {"Später", "Lea", 1, 3, 77});
            killed.steps.Commit(killed.doc, "Schützen erfassen");
            killed.steps.Undo(killed.doc);
            killed.steps.Redo(killed.doc);
            ASSERT_TRUE(killed.steps.WaitDurable(killed.steps.LastSeq()));
            expected = WriteKrvDaten(killed.doc);
            if (c.tornCopy) {
                // The copy was replaced, the kill came before its index: the copy holds
                // more than the index says.
                std::ofstream(killed.recovery->CopyPath(), std::ios::trunc) << expected;
            }
        }  // killed: no close

        Session next(paths, clock);
        ASSERT_TRUE(next.Offer());
        // The time is that of the journal's last write, the file's own.
        const std::string question = next.prompt.Last().text;
        EXPECT_TRUE(question.starts_with(std::string("Nicht gespeicherte Änderungen von ") +
                                         (c.saved ? "wettkampf.krv" : "Unbenannt") + " vom "))
            << question;
        EXPECT_TRUE(question.ends_with(" wiederherstellen?")) << question;
        EXPECT_EQ(WriteKrvDaten(next.doc), expected);
        EXPECT_TRUE(next.doc.IsModified());
        EXPECT_EQ(next.doc.FilePath(), c.saved ? file : std::string());
        EXPECT_FALSE(next.steps.CanUndo());

        // The restored session's steps join the same journal.
        next.Result(next.doc.SchuetzeAt(1).id, 66, "Resultat: 66");
        ASSERT_TRUE(next.steps.WaitDurable(next.steps.LastSeq()));
        expected = WriteKrvDaten(next.doc);
        next.Kill();

        Session third(paths, clock);
        ASSERT_TRUE(third.Offer());
        EXPECT_EQ(WriteKrvDaten(third.doc), expected);
        third.recovery->Discard();
        third.recovery->Flush();
    }
}

// A copy offered alone (its journal is gone) is the base of a new journal whose numbers
// go on after the one the copy's index names: a later start does not take a step of the
// new journal for the one the copy holds.
TEST_F(JournalRecoveryTest, ACopyWithoutItsJournalStartsAJournalOfItsOwn) {
    std::string copyState;
    {
        Session killed(paths, clock);
        SavedCompetition(killed, 5);
        killed.Result(killed.doc.SchuetzeAt(0).id, 81, "Resultat");
        killed.recovery->Check();
        clock.Advance(30'000);
        killed.recovery->Check();
        killed.recovery->Flush();
        copyState = WriteKrvDaten(killed.doc);
    }
    for (const std::string& name : Listing(paths.RecoveryFolder()))
        if (name.ends_with(".journal")) fs::remove(paths.RecoveryFolder() + name);
    std::string expected;
    {
        Session next(paths, clock);
        ASSERT_TRUE(next.Offer());
        EXPECT_EQ(WriteKrvDaten(next.doc), copyState);
        for (int i = 1; i < 5; ++i) next.Result(next.doc.SchuetzeAt(i).id, 60 + i, "Resultat");
        ASSERT_TRUE(next.steps.WaitDurable(next.steps.LastSeq()));
        expected = WriteKrvDaten(next.doc);
    }
    Session third(paths, clock);
    ASSERT_TRUE(third.Offer());
    EXPECT_EQ(WriteKrvDaten(third.doc), expected);
    third.recovery->Discard();
}

// Saving, "Nein" at the question, and a session that still runs leave nothing to offer.
TEST_F(JournalRecoveryTest, SavedGivenUpOrStillRunningIsNotOffered) {
    {
        Session saved(paths, clock);
        SavedCompetition(saved, 3);
        saved.Result(saved.doc.SchuetzeAt(0).id, 80, "Resultat");
        ASSERT_TRUE(saved.commands.Save());
        saved.steps.WaitDurable(saved.steps.LastSeq());
    }  // killed after the save
    {
        Session next(paths, clock);
        EXPECT_FALSE(next.recovery->OfferCopies(next.prompt));
        EXPECT_TRUE(next.prompt.messages.empty());
    }

    auto running = std::make_unique<Session>(paths, clock);
    running->commands.OpenByPath(file, false);
    running->Result(running->doc.SchuetzeAt(1).id, 81, "Resultat");
    running->recovery->Flush();
    {
        Session second(paths, clock);
        EXPECT_FALSE(second.recovery->OfferCopies(second.prompt));
        EXPECT_TRUE(second.prompt.messages.empty());
    }
    const std::string ownJournal = [&] {
        for (const std::string& name : Listing(paths.RecoveryFolder()))
            if (name.ends_with(".journal")) return name;
        return std::string();
    }();
    EXPECT_FALSE(ownJournal.empty());
    running.reset();  // killed

    Session answeredNo(paths, clock);
    EXPECT_FALSE(answeredNo.Offer(PromptAnswer::No));
    EXPECT_EQ(answeredNo.prompt.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(paths.RecoveryFolder() + ownJournal));
}

// The station's path: its entry is committed on the document's thread and another
// thread waits until it is on disk before it answers.
TEST_F(JournalRecoveryTest, AnEntryIsDurableBeforeItIsAcknowledged) {
    Session host(paths, clock);
    SavedCompetition(host, 2);
    host.doc.SchuetzeAt(0).punkte = 90;
    host.doc.SetModified(true);
    EXPECT_TRUE(host.steps.HasUncommittedChanges(host.doc));
    const std::optional<uint64_t> seq =
        host.steps.Commit(host.doc, "Resultat von Tisch 2: Name0 Vorname");
    ASSERT_TRUE(seq.has_value());
    EXPECT_FALSE(host.steps.HasUncommittedChanges(host.doc));
    bool durable = false;
    std::thread http([&] { durable = host.steps.WaitDurable(*seq); });
    http.join();
    EXPECT_TRUE(durable);
    const JournalContents journal = [&] {
        for (const std::string& name : Listing(paths.RecoveryFolder()))
            if (name.ends_with(".journal")) return ReadJournal(paths.RecoveryFolder() + name);
        return JournalContents{};
    }();
    ASSERT_FALSE(journal.records.empty());
    EXPECT_EQ(journal.records.back().seq, *seq);
    host.recovery->Discard();
}

// The kill rounds: a process enters results through the fast entry as fast as a
// practised secretary and faster, writing its copy on the way, and is killed with
// SIGKILL at a random moment. Each next start restores and goes on entering. Every entry
// that was on disk comes back, none twice; an entry the window had finished but the
// disk not yet may go (the window never waits for the disk), and the figures say how
// many that were at most. Run by CTest as Journal.KillRounds (label "slow").
TEST_F(JournalRecoveryTest, DISABLED_KillRounds) {
    constexpr int kShooters = 2500;
    constexpr int kRounds = 50;
    {
        Session setup(paths, clock);
        SavedCompetition(setup, kShooters);
        setup.recovery->Discard();
    }
    std::vector<int> order(kShooters);
    for (int i = 0; i < kShooters; ++i) order[i] = i;
    std::mt19937 rng(2024);
    std::shuffle(order.begin(), order.end(), rng);
    auto punkte = [](int entry) { return 50 + entry % 50; };
    // Entries made so far: the shooters of the first entries of `order` have their result.
    auto entriesIn = [&](const CKVDoc& doc, int& wrong) {
        int made = 0;
        wrong = 0;
        while (made < kShooters && doc.SchuetzeAt(order[made]).punkte == punkte(made)) ++made;
        for (int k = made; k < kShooters; ++k) wrong += doc.SchuetzeAt(order[k]).punkte != 0;
        return made;
    };

    int typedTotal = 0, lostMost = 0;
    std::set<std::string> copyTemporaries;  // left by kills while a copy was written
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            auto say = [fd = pipeFds[1]](const std::string& line) {
                const std::string text = line + "\n";
                (void)!write(fd, text.data(), text.size());
            };
            Session s(paths, clock, RecoveryDelays{20, 50, 1});
            if (!s.Offer()) {
                s.prompt.answers.clear();
                s.commands.OpenByPath(file, false);
            }
            ResultateForm entry(s.doc, s.prompt, paths, &s.steps);
            entry.Open();
            int wrong = 0;
            const int start = entriesIn(s.doc, wrong);
            // Another thread tells which entries are on disk; the entry never waits.
            std::mutex mutex;
            std::condition_variable wake;
            std::deque<std::pair<int, uint64_t>> made;
            std::thread disk([&] {
                for (;;) {
                    std::unique_lock lock(mutex);
                    wake.wait(lock, [&] { return !made.empty(); });
                    auto [i, seq] = made.front();
                    made.pop_front();
                    lock.unlock();
                    if (s.steps.WaitDurable(seq)) say("durable " + std::to_string(i));
                }
            });
            say("ready " + std::to_string(start));
            for (int i = start; i < kShooters; ++i) {
                entry.eingabe = s.doc.SchuetzeAt(order[i]).name + " Vorname";
                entry.EingabeReturn();
                entry.ergebnis = std::to_string(punkte(i));
                entry.Speichern();
                const uint64_t seq = s.steps.LastSeq();
                say("typed " + std::to_string(i));
                {
                    std::lock_guard lock(mutex);
                    made.emplace_back(i, seq);
                }
                wake.notify_one();
                clock.Advance(7);
                s.recovery->Check();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            pause();
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        close(pipeFds[1]);
        FILE* lines = fdopen(pipeFds[0], "r");
        char line[64];
        int start = -1;
        if (std::fgets(line, sizeof line, lines)) std::sscanf(line, "ready %d", &start);
        ASSERT_GE(start, 0);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, 60'000)(rng)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        int lastTyped = start - 1, lastDurable = start - 1, n = 0;
        while (std::fgets(line, sizeof line, lines)) {
            if (std::sscanf(line, "typed %d", &n) == 1) lastTyped = n;
            if (std::sscanf(line, "durable %d", &n) == 1) lastDurable = std::max(lastDurable, n);
        }
        fclose(lines);
        for (const std::string& name : Listing(paths.RecoveryFolder()))
            if (name.starts_with(".")) copyTemporaries.insert(name);
        typedTotal += lastTyped + 1 - start;

        Session next(paths, clock);
        if (!next.Offer()) {
            next.prompt.answers.clear();
            ASSERT_TRUE(next.commands.OpenByPath(file, false));
        }
        int wrong = 0;
        const int recovered = entriesIn(next.doc, wrong);
        EXPECT_EQ(wrong, 0) << "a result that no entry gave, or one out of turn";
        EXPECT_EQ(next.doc.SchuetzeCount(), static_cast<size_t>(kShooters));
        EXPECT_GE(recovered, lastDurable + 1) << "an entry on disk was lost";
        // The entry the kill interrupted may be in the journal before it was told.
        EXPECT_LE(recovered, lastTyped + 2);
        lostMost = std::max(lostMost, lastTyped + 1 - recovered);
        next.Kill();  // the next round's process restores from the same files
    }
    std::printf(
        "kill rounds: %d, entries typed %d, at most %d finished entr%s not yet on disk "
        "lost in a round, %zu kills came while a copy was written\n",
        kRounds, typedTotal, lostMost, lostMost == 1 ? "y" : "ies", copyTemporaries.size());
    EXPECT_GT(typedTotal, kRounds);
}

}  // namespace
}  // namespace korvane
