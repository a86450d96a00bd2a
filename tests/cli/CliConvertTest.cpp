/*
 * Runs the built korvane-cli convert command through std::system, with stderr sent to a file in
 * the test folder and stdout discarded, and returns the exit code and that stderr. The test
 * converts a sample and compares the bytes written, then feeds broken inputs and an output in a
 * missing folder, each of which must exit with 1, print its message and leave no output file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "files/FilesTestSupport.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// korvane-cli of the same build tree, found from this test program's place.
std::string CliPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // The program is looked up two levels above this test's own executable; if the link cannot be
    // read, the path becomes relative and the ASSERT in the test reports it.
    return (self.parent_path().parent_path() / "src/app/korvane-cli").string();
}

struct CliRun {
    int exitCode;
    std::string err;
};

CliRun Convert(const test::TempDir& dir, const std::string& in, const std::string& out) {
    std::string errPath = dir / "stderr.txt";
    std::string command = "TZ=Europe/Zurich '" + CliPath() + "' convert '" + in + "' '" + out +
                          "' 2>'" + errPath + "' >/dev/null";
    int status = std::system(command.c_str());
    // A child that did not exit normally gives -1, which no case expects; the stderr file is
    // removed each time so it never counts as output.
    CliRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadBytes(errPath)};
    fs::remove(errPath);
    return r;
}

TEST(CliConvert, ConvertsOrFailsWithoutWriting) {
    ASSERT_TRUE(fs::exists(CliPath())) << "korvane-cli is built with the tests: " << CliPath();
    test::TempDir dir;
    std::string sample = test::DataPath("sample.krv");

    // The sample reads back the same but for its text of blanks.
    std::string expected = test::ReadBytes(sample);
    std::string blanks = "<leiterort xsi:type=\"xsd:string\">   </leiterort>";
    expected.replace(expected.find(blanks), blanks.size(),
                     "<leiterort xsi:type=\"xsd:string\"></leiterort>");
    CliRun ok = Convert(dir, sample, dir / "out.krv");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_TRUE(test::SameBytes(expected, test::ReadBytes(dir / "out.krv")));
    EXPECT_FALSE(fs::exists(dir / "prog")) << "no backup";

    // These two inputs and out.krv are the three files the final directory count expects.
    test::WriteBytes(dir / "junk.krv", "junk");
    test::WriteBytes(dir / "empty.krv", "");
    struct Case {
        std::string in;
        std::string out;
        std::string err;
    } cases[] = {
        {dir / "junk.krv", dir / "x.krv", "Dateifehler\nSOAP: XML code is not well-formed.\n"},
        {dir / "missing.krv", dir / "x.krv",
         "Dateifehler\nDatei konnte nicht geladen werden:\n" + (dir / "missing.krv") +
             "\n\nDatei oder Ordner nicht gefunden\n"},
        {dir / "empty.krv", dir / "x.krv",
         "Dateifehler\nDie Datei ist leer:\n" + (dir / "empty.krv") + "\n"},
        {sample, dir / "gone/x.krv",
         "Dateifehler\nDatei konnte nicht gespeichert werden:\n" + (dir / "gone/x.krv") +
             "\n\nDatei oder Ordner nicht gefunden\n"},
    };
    for (const auto& c : cases) {
        CliRun r = Convert(dir, c.in, c.out);
        EXPECT_EQ(r.exitCode, 1) << c.in;
        EXPECT_EQ(r.err, c.err);
        // No failing case leaves its output file behind.
        EXPECT_FALSE(fs::exists(c.out));
    }
    // Nothing but the inputs and the one converted file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace korvane
