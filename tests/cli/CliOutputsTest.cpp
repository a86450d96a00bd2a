#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "cli/CliRun.h"
#include "support/FifoReader.h"

namespace korvane {
namespace {

using namespace clitest;
using test::ReadFifo;

bool IsFifo(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A FIFO given as the output is written into, whatever the command, and stays a FIFO.
TEST(CliOutputs, AFifoIsWrittenIntoNotReplaced) {
    const test::TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = "'" + Data("export/wettkampf.krv") + "' ";
    struct Case {
        std::string args;
        std::string begin;
    } cases[] = {
        {"export " + file + "--format html '" + fifo + "'", "<!DOCTYPE html>"},
        // The workbook library writes a file by name; its bytes follow into the FIFO.
        {"export " + file + "--format xlsx '" + fifo + "'", "PK\x03\x04"},
        {"export " + file + "--format csv '" + fifo + "' --list einzel", "\xEF\xBB\xBFRang;"},
        {"convert " + file + "'" + fifo + "'", "<?xml"},
    };
    for (const auto& c : cases) {
        auto reader = ReadFifo(fifo);
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(reader.get().rfind(c.begin, 0), 0u) << c.args;
        EXPECT_TRUE(IsFifo(fifo)) << c.args;
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"fifo"});
}

TEST(CliOutputs, AnOutputThatIsAnInputIsRefused) {
    const test::TempDir dir;
    const std::string krv = dir / "wettkampf.krv";
    const std::string csv = dir / "ruv-vereine.csv";
    fs::copy_file(Data("scoring/wettkampf.krv"), krv);
    fs::copy_file(Data("masterdata/vereine.csv"), csv);
    fs::create_symlink(krv, dir / "link.html");
    const std::string data = Read(krv);
    const std::string clubs = Read(csv);
    struct Case {
        std::string args;
        std::string out;
    } cases[] = {
        {"export '" + krv + "' --format html '" + krv + "'", krv},
        {"export '" + krv + "' --format csv '" + krv + "' --list einzel", krv},
        {"export '" + krv + "' --format xlsx '" + (dir / "link.html") + "'", dir / "link.html"},
        {"import-vereine '" + krv + "' '" + csv + "' '" + csv + "'", csv},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_EQ(r.err, "Dateifehler\nDatei konnte nicht gespeichert werden:\n" + c.out +
                             "\n\nIst die geladene Datei selbst; sie wird nicht überschrieben\n")
            << c.args;
    }
    EXPECT_EQ(Read(krv), data);
    EXPECT_EQ(Read(csv), clubs);
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{"link.html", "ruv-vereine.csv", "wettkampf.krv"}));

    // Writing the sections back into the data file itself stays allowed.
    const CliRun inPlace = Cli("import-vereine '" + krv + "' '" + csv + "' '" + krv + "'");
    EXPECT_EQ(inPlace.exitCode, 0) << inPlace.err;
}

// Under a file-size limit the write fails with the usual message and exit code, and the
// temporary file is gone; the process is not ended by SIGXFSZ.
TEST(CliOutputs, AFileSizeLimitFailsTheWriteAndLeavesNoTemporaryFile) {
    const test::TempDir dir;
    fs::create_directory(dir / "out");
    for (const char* format : {"html", "xlsx"}) {
        const std::string out = dir / ("out/rangliste." + std::string(format));
        // Blocks of 512 bytes: enough for the messages, too little for the export.
        const std::string command = "ulimit -f 2; TZ=Europe/Zurich KORVANE_HOME='" + dir.Path() +
                                    "' '" + KORVANE_CLI + "' export '" +
                                    Data("export/wettkampf.krv") + "' --format " + format + " '" +
                                    out + "' >/dev/null 2>'" + (dir / "err") + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << format << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << format;
        EXPECT_NE(Read(dir / "err").find("Dateifehler\n"), std::string::npos)
            << format << ": " << Read(dir / "err");
        EXPECT_NE(Read(dir / "err").find("\n\nDatei zu groß\n"), std::string::npos) << format;
        EXPECT_TRUE(dir.Names("out").empty()) << format;
    }
}

// A command waiting for a FIFO's reader keeps the bytes in the temporary folder: SIGTERM
// or SIGINT leaves nothing there, and what a kill left goes at the next run.
TEST(CliOutputs, ASignalWhileWaitingForAFifoLeavesNoTemporaryFile) {
    const test::TempDir dir;
    const std::string tmp = dir / "tmp";
    fs::create_directory(tmp);
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string krv = Data("export/wettkampf.krv");
    for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            setenv("TMPDIR", tmp.c_str(), 1);
            setenv("KORVANE_HOME", dir.Path().c_str(), 1);
            execl(KORVANE_CLI, KORVANE_CLI, "convert", krv.c_str(), fifo.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // The converted file waits in the temporary folder for the pipe's reader.
        const auto written = [&] {
            const std::vector<std::string> names = dir.Names("tmp");
            std::error_code ec;
            if (names.size() != 1) return false;
            const auto size = fs::file_size(fs::path(tmp) / names[0], ec);
            return !ec && size > 0;
        };
        for (int i = 0; i < 2000 && !written(); ++i) usleep(10'000);
        ASSERT_TRUE(written());
        kill(child, sig);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(dir.Names("tmp").size(), sig == SIGKILL ? 1u : 0u) << sig;
    }
    const char* before = std::getenv("TMPDIR");
    const std::string old = before ? before : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    const CliRun next = Cli("rankings '" + krv + "'");
    if (old.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", old.c_str(), 1);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(dir.Names("tmp").empty());
}

}  // namespace
}  // namespace korvane
