#include <fcntl.h>
#include <gtest/gtest.h>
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

}  // namespace
}  // namespace korvane
