/*
 * Runs the command-line tool through clitest's Cli helper and checks its exit code, stdout and
 * stderr against fixed text and stored result files. The cases here expect 0 for success, 1 for a
 * file that cannot be loaded or saved, and 2 for a wrong command line. Several tests build inputs
 * in a test::TempDir, by cutting, lengthening or copying a data file, and then run further
 * commands on the files the tool wrote.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/CliRun.h"

namespace korvane {
namespace {

using namespace clitest;
namespace fs = std::filesystem;

TEST(CliCommands, RankingsAndStatisticsPrintWhatTheEngineComputes) {
    const std::string file = "'" + Data("scoring/wettkampf.krv") + "'";
    struct Case {
        std::string args;
        std::string expectedFile;
    } cases[] = {
        {"rankings " + file, "scoring/wettkampf.rankings.txt"},
        {"rankings " + file + " --json", "scoring/wettkampf.rankings.json"},
        {"statistics " + file, "scoring/wettkampf.statistics.txt"},
        {"info " + file, "scoring/wettkampf.info.txt"},
    };
    for (const Case& c : cases) {
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.err;
        // Output must equal the stored file byte for byte, so any change in format or result fails
        // here.
        EXPECT_EQ(r.out, Read(Data(c.expectedFile))) << c.args;
    }
}

TEST(CliCommands, AFileThatCannotBeLoadedExitsWithItsMessage) {
    // Every reading command gets the same missing file; rfind with position 0 succeeds only when
    // stderr begins with the load message.
    for (const char* command : {"rankings", "statistics", "info"}) {
        CliRun r = Cli(std::string(command) + " '" + Data("does-not-exist.krv") + "'");
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_TRUE(r.out.empty()) << command;
        EXPECT_EQ(r.err.rfind("Dateifehler\nDatei konnte nicht geladen werden:\n", 0), 0u)
            << command << ": " << r.err;
    }
    // A command without its file, or an unknown command, gives 2 rather than 1.
    EXPECT_EQ(Cli("rankings").exitCode, 2);
    EXPECT_EQ(Cli("info").exitCode, 2);
    EXPECT_EQ(Cli("no-such-command").exitCode, 2);
}

TEST(CliCommands, ImportVereineCreatesTheDistrictsSections) {
    const test::TempDir dir;
    const std::string out = dir / "import.krv";
    CliRun r = Cli("import-vereine '" + Data("scoring/wettkampf.krv") + "' '" +
                   Data("masterdata/vereine.csv") + "' '" + out + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2 Sektionen eingelesen und erstellt\n");
    EXPECT_TRUE(fs::exists(out));
    // The written file must load again for a further command.
    CliRun again = Cli("rankings '" + out + "' --json");
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

// A data file that stops in the middle: every command goes on with what was read and
// warns on stderr; convert writes what was read.
TEST(CliCommands, EveryCommandWarnsOfAFileReadOnlyInPart) {
    const test::TempDir dir;
    const std::string whole = Read(Data("scoring/wettkampf.krv"));
    // The copy ends just before the first <schuetzen>; at is its length in bytes, which the
    // warning must name.
    const size_t at = whole.find("<schuetzen>");
    ASSERT_NE(at, std::string::npos);
    const std::string cut = dir / "cut.krv";
    std::ofstream(cut, std::ios::binary) << whole.substr(0, at);
    // Only this beginning of the warning is compared, as a prefix of stderr.
    const std::string warning = "Warnung: Die Datei ist unvollständig:\n" + cut +
                                "\n\nSie bricht nach " + std::to_string(at) + " Bytes";
    const std::string file = "'" + cut + "'";
    for (const std::string& args :
         {"rankings " + file, "statistics " + file,
          "convert " + file + " '" + (dir / "c.krv") + "'",
          "export " + file + " --format csv '" + (dir / "e.csv") + "' --list einzel",
          "import-vereine " + file + " '" + Data("masterdata/vereine.csv") + "' '" +
              (dir / "i.krv") + "'"}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.err;
        EXPECT_EQ(r.err.rfind(warning, 0), 0u) << args << "\n" << r.err;
    }
    // The converted file holds what was read, whole: no warning for it.
    const CliRun again = Cli("statistics '" + (dir / "c.krv") + "'");
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.err, "");
    // The uncut file gives no warning, so the warning comes from the cut alone.
    EXPECT_EQ(Cli("statistics '" + Data("scoring/wettkampf.krv") + "'").err, "");
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

using namespace clitest;

TEST(CliCommands, ExportExitCodes) {
    const std::string file = "'" + Data("export/wettkampf.krv") + "'";
    const test::TempDir dir;
    // Each of these lines exits with 2: no format, a format the tool rejects, a format without
    // output, an unknown list and --list without its value.
    for (const char* args : {"", " --format pdf x", " --format xlsx", " --format csv x --list nix",
                             " x --format csv --list"}) {
        EXPECT_EQ(Cli("export " + file + args).exitCode, 2) << args;
    }
    struct OnlyFor {
        const char* args;
        const char* err;
    } onlyFor[] = {
        {" --format html x --list einzel", "--list gilt nur für --format csv.\n"},
        {" --format xlsx x --decimal-comma", "--decimal-comma gilt nur für --format csv.\n"},
        {" --format csv x --final", "--final gilt nur für --format html.\n"},
        {" --format xlsx x --watch", "--watch gilt nur für --format html.\n"},
    };
    // An option that belongs to one format only is rejected with 2 and a message naming that
    // format.
    for (const OnlyFor& c : onlyFor) {
        CliRun wrong = Cli("export " + file + c.args);
        EXPECT_EQ(wrong.exitCode, 2) << c.args;
        EXPECT_EQ(wrong.err, c.err);
    }

    CliRun missing = Cli("export '" + Data("does-not-exist.krv") + "' --format csv x");
    EXPECT_EQ(missing.exitCode, 1);
    // A watch that cannot write its first page ends at once.
    CliRun watchMissing =
        Cli("export '" + Data("does-not-exist.krv") + "' --format html x --watch");
    EXPECT_EQ(watchMissing.exitCode, 1);

    // The folder fehlt is never created, so saving fails with 1 and the save message.
    const std::string unwritable = dir / "fehlt/x.html";
    CliRun failed = Cli("export " + file + " --format html '" + unwritable + "'");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "Dateifehler\nDatei konnte nicht gespeichert werden:\n" + unwritable +
                              "\n\nDatei oder Ordner nicht gefunden\n");

    const std::string ok = dir / "einzel.csv";
    CliRun written = Cli("export " + file + " --format csv '" + ok + "' --list einzel");
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // A successful export prints nothing on stdout.
    EXPECT_TRUE(written.out.empty());
    // Checks only the start of the file: the leading bytes and then the header beginning
    // Rang;Name;.
    EXPECT_EQ(Read(ok).rfind("\xEF\xBB\xBFRang;Name;", 0), 0u);
}

// A name longer than a workbook cell holds: the workbook is written with the name
// shortened, and the tool says so on stderr, in its own words alone.
// A text longer than any name is cut on loading, with a warning; the workbook then has no
// cell to shorten (its own warning is tested on a document built in memory).
TEST(CliCommands, ATextLongerThanAnyNameIsCutOnLoading) {
    const test::TempDir dir;
    std::string krv = Read(Data("export/wettkampf.krv"));
    const size_t at = krv.find(">Brunner<");
    ASSERT_NE(at, std::string::npos);
    // Starting at at + 1 keeps the > and puts 40000 B in place of the 7 letters of Brunner.
    krv.replace(at + 1, 7, std::string(40000, 'B'));
    std::ofstream(dir / "lang.krv", std::ios::binary) << krv;
    CliRun r = Cli("export '" + (dir / "lang.krv") + "' --format xlsx '" + (dir / "x.xlsx") + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The whole of stderr is the single load warning; the export adds no warning of its own.
    EXPECT_EQ(r.err,
              "Warnung: 1 Text der Datei war länger als 1000 Zeichen und wurde auf diese Länge "
              "gekürzt.\n");
    EXPECT_TRUE(fs::exists(dir / "x.xlsx"));
    const CliRun rankings = Cli("rankings '" + (dir / "lang.krv") + "'");
    // Exactly 1000 B survive loading: a run of 1000 is found, a run of 1001 is not.
    EXPECT_NE(rankings.out.find(std::string(1000, 'B')), std::string::npos);
    EXPECT_EQ(rankings.out.find(std::string(1001, 'B')), std::string::npos);
}

}  // namespace
}  // namespace korvane
