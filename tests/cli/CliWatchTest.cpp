#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "cli/CliRun.h"

namespace korvane {
namespace {

using namespace clitest;

// `korvane-cli export FILE --format html PAGE --watch` in the background, its output in
// files of `dir`.
class Watcher {
public:
    // `tmp`: the temporary folder it is given (TMPDIR), empty for the system's.
    Watcher(const test::TempDir& dir, const std::string& krv, const std::string& page,
            const std::string& tmp = {})
        : err_(dir / "err") {
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            setenv("TZ", "Europe/Zurich", 1);
            setenv("KORVANE_HOME", dir.Path().c_str(), 1);
            if (!tmp.empty()) setenv("TMPDIR", tmp.c_str(), 1);
            execl(KORVANE_CLI, KORVANE_CLI, "export", krv.c_str(), "--format", "html", page.c_str(),
                  "--watch", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Watcher() {
        if (pid_ > 0) Stop(SIGKILL);
    }
    // Sends the signal, again every 100 ms as an impatient user would, and returns the
    // exit code; -1 when it ended otherwise or was still running after 10 seconds.
    int Stop(int signal) {
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 100 && ended == 0; ++i) {
            kill(pid_, signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ended = waitpid(pid_, &status, WNOHANG);
        }
        if (ended == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        return ended != 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return Read(err_); }

private:
    std::string err_;
    pid_t pid_ = -1;
};

// Waits up to 20 seconds for `done`; the watcher looks at the file every second.
bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Another user who may write into the web folder replaces the page by a link to a file
// of ours: the next page replaces the link, and the link's target stays as it was.
TEST(CliWatch, AnotherUsersLinkInThePagesPlaceIsReplacedNotFollowed) {
    const test::TempDir dir;
    const std::string krv = dir / "wettkampf.krv", page = dir / "index.html";
    const std::string victim = dir / "victim";
    std::string original = Read(Data("export/wettkampf.krv"));
    WriteFile(krv, original);
    WriteFile(victim, "keep");
    fs::create_symlink(victim, page);
    Watcher watcher(dir, krv, page);
    ASSERT_TRUE(WaitFor([&] { return Has(Read(page), "Brunner"); })) << watcher.Err();
    EXPECT_FALSE(fs::is_symlink(page));
    fs::remove(page);
    fs::create_symlink(victim, page);
    original.replace(original.find(">Brunner<") + 1, 7, "Zgraggen");
    WriteFile(krv, original);
    ASSERT_TRUE(WaitFor([&] { return Has(Read(page), "Zgraggen"); })) << watcher.Err();
    EXPECT_EQ(watcher.Stop(SIGTERM), 0);
    EXPECT_FALSE(fs::is_symlink(page));
    EXPECT_EQ(Read(victim), "keep");
}

// The page follows the file through a save by rename, keeps its last whole state while
// another writer has the file half written, and the watch ends on SIGTERM or SIGINT.
TEST(CliWatch, ThePageFollowsTheFileUntilStopped) {
    const test::TempDir dir;
    const std::string krv = dir / "wettkampf.krv", page = dir / "index.html";
    const std::string original = Read(Data("export/wettkampf.krv"));
    std::string renamed = original;
    const size_t at = renamed.find(">Brunner<");
    ASSERT_NE(at, std::string::npos);
    renamed.replace(at + 1, 7, "Zgraggen");
    WriteFile(krv, original);

    Watcher watcher(dir, krv, page);
    ASSERT_TRUE(WaitFor([&] { return Has(Read(page), "Brunner"); })) << watcher.Err();
    const std::string first = Read(page);
    EXPECT_TRUE(Has(first, "<meta http-equiv=\"refresh\" content=\"60\">"));
    EXPECT_TRUE(Has(first, "Stand: "));

    // Saved as the program saves: a new file renamed over the old one.
    WriteFile(dir / "neu.krv", renamed);
    fs::rename(dir / "neu.krv", krv);
    ASSERT_TRUE(WaitFor([&] { return Has(Read(page), "Zgraggen"); })) << watcher.Err();

    // Another writer has written half the file: the page stays as it was.
    WriteFile(krv, original.substr(0, original.size() / 2));
    ASSERT_TRUE(WaitFor([&] { return Has(watcher.Err(), "bleibt auf dem letzten Stand"); }));
    EXPECT_TRUE(Has(watcher.Err(), "Dateifehler")) << watcher.Err();
    const std::string kept = Read(page);
    EXPECT_TRUE(Has(kept, "Zgraggen"));
    EXPECT_TRUE(kept.ends_with("</html>\n"));

    // ... and once it has finished, the watch goes on with the whole file.
    WriteFile(krv, original);
    ASSERT_TRUE(WaitFor([&] { return Has(Read(page), "Brunner"); })) << watcher.Err();
    EXPECT_EQ(watcher.Stop(SIGTERM), 0);
    EXPECT_EQ(Read(dir / "out"), "");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"err", "index.html", "out", "wettkampf.krv"}));

    // A page that is a pipe nobody reads holds the write up; Ctrl+C still ends the watch.
    fs::remove(page);
    ASSERT_EQ(mkfifo(page.c_str(), 0600), 0);
    const std::string tmp = dir / "tmp";
    fs::create_directory(tmp);
    Watcher blocked(dir, krv, page, tmp);
    // The page waits in the temporary folder for the pipe's reader.
    ASSERT_TRUE(WaitFor([&] { return !fs::is_empty(tmp); })) << blocked.Err();
    EXPECT_EQ(blocked.Stop(SIGINT), 0);
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_EQ(blocked.Err(), "");
}

}  // namespace
}  // namespace korvane
