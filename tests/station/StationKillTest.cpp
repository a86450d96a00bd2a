#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "files/DocumentFiles.h"
#include "support/RecordingPrompt.h"
#include "support/StationLoopback.h"
#include "support/TempFolder.h"

extern char** environ;

namespace korvane {
namespace {

// korvane-cli serve as a child: its address and join code read from what it prints.
class ServeProcess {
public:
    explicit ServeProcess(const std::string& file) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{KORVANE_CLI, "serve",  file,       "--port",
                                      "0",         "--bind", "127.0.0.1"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn(&pid_, KORVANE_CLI, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        fd_ = out[0];
        static const std::regex url(R"(http://127\.0\.0\.1:(\d+)/)");
        static const std::regex code(R"(Station: (\d{6}))");
        std::smatch m;
        for (std::string line; ReadLine(line);) {
            if (std::regex_search(line, m, url)) port = std::stoi(m[1]);
            if (std::regex_search(line, m, code)) {
                this->code = m[1];
                break;
            }
        }
    }
    ~ServeProcess() {
        if (pid_ > 0) Kill(SIGKILL);
        if (fd_ >= 0) close(fd_);
    }
    // Sends `signal` and waits for the end; the exit status.
    int Kill(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return status;
    }

    int port = 0;
    std::string code;

private:
    bool ReadLine(std::string& line) {
        line.clear();
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) return false;
            char c = 0;
            if (read(fd_, &c, 1) != 1) return false;
            if (c == '\n') return true;
            line.push_back(c);
        }
    }

    pid_t pid_ = 0;
    int fd_ = -1;
};

// The host killed at random moments while a station enters results, 50 times: every
// entry the station saw acknowledged is in the file after the next start took over the
// journal, and no shooter is there twice. Each entry is a shooter of his own, so the
// file tells exactly which entries arrived.
TEST(StationKillTest, DISABLED_AcknowledgedEntriesSurviveKills) {
    test::TempDir dir;
    const std::string file = dir.Path() + "wettkampf.krv";
    constexpr int kShooters = 10000;
    // Each round enters at most its share of the shooters, however fast the host is.
    constexpr int kPerRound = (kShooters - 100) / 50;
    {
        CKVDoc doc;
        test::MakeStationCompetition(doc, 40, kShooters);
        test::RecordingPrompt prompt;
        FileContext context{doc, prompt, SystemClock::Instance()};
        doc.SetFilePath(file);
        ASSERT_TRUE(SaveFile(context));
    }
    std::mt19937 rng(31);
    std::map<int, int> acknowledged;
    int next = 5000;
    int killedWhileEntering = 0;
    for (int round = 0; round < 50; ++round) {
        ServeProcess serve(file);
        ASSERT_GT(serve.port, 0) << "round " << round;
        test::TestStation station("127.0.0.1", serve.port);
        ASSERT_TRUE(station.Join("Tisch 1", serve.code)) << "round " << round;
        std::atomic<bool> stop{false};
        std::map<int, int> roundAcks;
        const int end = next + kPerRound;
        std::thread enter([&] {
            std::mt19937 values(static_cast<unsigned>(round));
            while (!stop && next < end) {
                const int lizenz = next++;
                const int punkte = 40 + static_cast<int>(values() % 61);
                const std::string answer = station.Enter(lizenz, punkte, false);
                // The host is gone: the round is over.
                if (answer.empty()) break;
                if (answer.find("\"gespeichert\"") != std::string::npos) roundAcks[lizenz] = punkte;
            }
        });
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 400)(rng)));
        serve.Kill(SIGKILL);
        stop = true;
        enter.join();
        killedWhileEntering += roundAcks.empty() ? 0 : 1;
        acknowledged.insert(roundAcks.begin(), roundAcks.end());
    }
    // A clean start and stop: the journal goes into the file.
    {
        ServeProcess serve(file);
        ASSERT_GT(serve.port, 0);
        EXPECT_EQ(WEXITSTATUS(serve.Kill(SIGTERM)), 0);
    }
    CKVDoc doc;
    test::RecordingPrompt prompt;
    FileContext context{doc, prompt, SystemClock::Instance()};
    ASSERT_TRUE(LoadFile(context, file));
    EXPECT_EQ(doc.SchuetzeCount(), static_cast<size_t>(kShooters));
    std::map<int, int> seen;
    for (size_t i = 0; i < doc.SchuetzeCount(); ++i) ++seen[doc.SchuetzeAt(i).lizenz];
    for (const auto& [lizenz, count] : seen) EXPECT_EQ(count, 1) << lizenz;
    int missing = 0;
    for (const auto& [lizenz, punkte] : acknowledged) {
        const _schuetze* s = doc.FindSchuetzeByLizenz(lizenz);
        if (!s || s->punkte != punkte) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " acknowledged entries";
    EXPECT_GT(acknowledged.size(), 100u);
    std::printf("kill rounds: %zu entries acknowledged, %d rounds killed while entering\n",
                acknowledged.size(), killedWhileEntering);
}

}  // namespace
}  // namespace korvane
