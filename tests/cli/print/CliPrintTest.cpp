/*
 * Drives `korvane-cli print` on the example competition file through Cli and checks four kinds of
 * output: the text listing of drawing operations (`--ops`), single PDFs, one PDF per section with
 * `--all-sections`, and certificates. Count counts regex matches, mostly page lines, and
 * ValueAfter reads the number drawn beside a label, so the award totals can be compared with the
 * `statistics` command. Rejected option combinations are expected to exit with 2, and failures
 * with the data or the output file with 1. The output tests also check that no temporary file is
 * left, that a planted link is replaced rather than followed, and that the loaded data file is
 * never overwritten.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "cli/CliRun.h"
#include "support/FifoReader.h"

namespace korvane {
namespace {

using namespace clitest;

// The path comes back already in single quotes, so it can be spliced straight into the shell
// command that Cli builds.
std::string Example() {
    return "'" + Data("../../examples/jugendkurs-2024.krv") + "'";
}

// Counts the matches by walking an sregex_iterator; "(^|\n)page " counts each line that starts
// with "page ", which is one per printed page.
int Count(const std::string& text, const std::regex& re) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST(CliPrint, OpsListEveryDrawingOperationOfTheJob) {
    const CliRun r = Cli("print " + Example() + " --selection 4 --ops");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The prefix check through rfind at position 0 pins the first page's header: a small font, one
    // text left at x 0 and one right at x 1950, both at y -50.
    EXPECT_EQ(r.out.rfind("page 1\nfont small\ntext L 0 -50 Bezirksschützenverband Brovan/Selmig\n"
                          "text R 1950 -50 Korvane 2024\n",
                          0),
              0u)
        << r.out.substr(0, 300);
    EXPECT_NE(r.out.find("\nfont title\ntext L 0 -200 Rangliste Einzel\nrule -350\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("text L 100 -880 Müller Jana\n"), std::string::npos);
    EXPECT_NE(r.out.find("text L 0 -1580 Statistik\n"), std::string::npos);
    // Selection 4 fits on a single page.
    EXPECT_EQ(Count(r.out, std::regex("(^|\n)page ")), 1);

    // A tree node: the section sheets of "Alle Sektionen", one page per section.
    const CliRun node = Cli("print " + Example() + " --node 1000 --ops");
    ASSERT_EQ(node.exitCode, 0) << node.err;
    // Four pages, matching the four section sheets under this node.
    EXPECT_EQ(Count(node.out, std::regex("(^|\n)page ")), 4);
    EXPECT_NE(node.out.find("text L 0 -200 Sektionsrangliste SG Selmig\n"), std::string::npos);
    EXPECT_NE(node.out.find("text L 100 -430 Stocker Nico\n"), std::string::npos);
}

TEST(CliPrint, SourceDateEpochFixesThePrintTime) {
    // Set in this process so the shell started by Cli inherits it; it is removed before the first
    // ASSERT, because a failing ASSERT returns and would leave it set for later tests.
    setenv("SOURCE_DATE_EPOCH", "1750000000", 1);
    const CliRun first = Cli("print " + Example() + " --selection 1 --ops");
    const CliRun second = Cli("print " + Example() + " --selection 1 --ops");
    unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The fixed epoch is shown in the time zone that Cli sets (Europe/Zurich), so the stamp is the
    // same on every machine.
    EXPECT_NE(first.out.find("Stand: 15.06.2025 17:06"), std::string::npos);
    // Two runs with the fixed time produce byte-identical listings.
    EXPECT_EQ(second.out, first.out);
}

TEST(CliPrint, AllSectionsGiveOnePdfEachAndReplaceOnlyWithForce) {
    const test::TempDir dir;
    const std::string folder = dir / "blaetter";
    const std::string command =
        "print " + Example() + " --selection 6 --all-sections --pdf '" + folder + "'";
    const CliRun r = Cli(command);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> names = dir.Names("blaetter");
    // One PDF for each of the example's four sections, each named after its sheet title and
    // starting with the PDF signature.
    EXPECT_EQ(names.size(), 4u);
    for (const std::string& name : names) {
        EXPECT_EQ(name.rfind("Sektionsrangliste ", 0), 0u) << name;
        EXPECT_EQ(Read(folder + "/" + name).rfind("%PDF-", 0), 0u) << name;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Sektionsrangliste SG Selmig.pdf"),
              names.end());

    // Files already there stop a second run, unless --force.
    const CliRun again = Cli(command);
    // Without `--force` the run stops at the files already there, and its message names both the
    // option and a clashing file.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("--force"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("Sektionsrangliste SG Selmig.pdf"), std::string::npos);
    EXPECT_EQ(Cli(command + " --force").exitCode, 0);
    // An unchanged listing after the forced run means no temporary file was left beside the PDFs.
    EXPECT_EQ(dir.Names("blaetter"), names) << "no temporary file left";

    // A link planted under an output's name is replaced, its target left alone.
    const std::string planted = folder + "/Sektionsrangliste SG Selmig.pdf";
    const std::string victim = dir / "victim";
    std::ofstream(victim) << "keep";
    fs::remove(planted);
    // The PDF's name now points at another file; a forced run must write a new regular file in its
    // place.
    fs::create_symlink(victim, planted);
    EXPECT_EQ(Cli(command + " --force").exitCode, 0);
    EXPECT_FALSE(fs::is_symlink(planted));
    EXPECT_EQ(Read(planted).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(Read(victim), "keep");

    // Only with selection 6 and a folder; a tree node has no selection to go by.
    for (const std::string& wrong : {" --selection 2 --all-sections --pdf '" + folder + "'",
                                     " --node 2 --all-sections --pdf '" + folder + "'",
                                     std::string(" --selection 6 --all-sections")}) {
        // Each of these combinations is rejected as a usage error with exit code 2 before anything
        // is written.
        const CliRun refused = Cli("print " + Example() + wrong);
        EXPECT_EQ(refused.exitCode, 2) << wrong << "\n" << refused.err;
        EXPECT_NE(refused.err.find("--all-sections gilt nur"), std::string::npos) << refused.err;
    }
}

// A competition of two sections, "Adler" with one shooter and "Leer" without any.
std::string OneSectionWithoutShooters() {
    // Builds one typed SOAP element; for example member("id", "int", "1") gives <id
    // xsi:type="xsd:int">1</id>.
    auto member = [](const std::string& name, const std::string& type, const std::string& value) {
        return "<" + name + " xsi:type=\"xsd:" + type + "\">" + value + "</" + name + ">";
    };
    // A section record with id, name and kursbestand 1.
    auto sektion = [&](const std::string& id, const std::string& name) {
        return "<struct>" + member("id", "int", id) + member("name", "string", name) +
               member("kursbestand", "int", "1") + "</struct>";
    };
    // The only shooter belongs to section 1, so section 2 has nobody to rank.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope "
           "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
           "xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><env:Body><krv_daten>"
           "<allgemein>" +
           member("version", "int", "1600") + member("county", "string", "1.19.0.05") +
           member("jahr", "int", "2024") + "</allgemein><sektionen>" + member("count", "int", "2") +
           "<sektionen enc:arrayType=\"xsd:anyType[]\">" + sektion("1", "Adler") +
           sektion("2", "Leer") + "</sektionen></sektionen><schuetzen>" +
           member("count", "int", "1") + "<schuetzen enc:arrayType=\"xsd:anyType[]\"><struct>" +
           member("id", "int", "1") + member("lizenz", "int", "1") +
           member("name", "string", "Wyss") + member("vorname", "string", "Lea") +
           member("kurs", "int", "1") + member("sektion", "int", "1") +
           member("punkte", "int", "90") +
           "</struct></schuetzen></schuetzen></krv_daten></env:Body></env:Envelope>";
}

TEST(CliPrint, SectionsWithoutShootersGetNoSheetAndAreNamed) {
    const test::TempDir dir;
    const std::string krv = dir / "zwei.krv";
    std::ofstream(krv) << OneSectionWithoutShooters();
    const std::string folder = dir / "blaetter";
    const CliRun r = Cli("print '" + krv + "' --selection 6 --all-sections --pdf '" + folder + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the section with a shooter gets a PDF file.
    EXPECT_EQ(dir.Names("blaetter"), (std::vector<std::string>{"Sektionsrangliste Adler.pdf"}));
    // The skipped section is reported on standard error under its own heading rather than silently
    // dropped.
    EXPECT_NE(r.err.find("Ohne Sektionsblatt, da ohne Schützen:\n  Leer\n"), std::string::npos)
        << r.err;
    // Selection 5 prints the one sheet with a row.
    const CliRun fuenf = Cli("print '" + krv + "' --selection 5 --ops");
    ASSERT_EQ(fuenf.exitCode, 0) << fuenf.err;
    // Without "^" this regex only counts page lines after the first, so 0 means exactly one page.
    EXPECT_EQ(Count(fuenf.out, std::regex("\npage ")), 0) << fuenf.out.substr(0, 200);
    EXPECT_NE(fuenf.out.find("Sektionsrangliste Adler"), std::string::npos);
    EXPECT_EQ(fuenf.out.find("Sektionsrangliste Leer"), std::string::npos);
}

// The value drawn right of a label line of the ops ("text L x y LABEL", then "text R x y N").
std::string ValueAfter(const std::string& ops, const std::string& label) {
    std::smatch m;
    // The backreference \1 requires the right-aligned number to sit at the label's y; for "text L
    // 100 -900 1\. Kurs" followed by "text R 1950 -900 12" the result is "12". The label is itself
    // a regex, so callers escape dots and parentheses, and "" is returned when nothing matches.
    const std::regex re("text L \\d+ (-\\d+) " + label + "\ntext R 1950 \\1 (\\d+)\n");
    return std::regex_search(ops, m, re) ? m[2].str() : "";
}

TEST(CliPrint, AwardListCountsAsTheStatistics) {
    const CliRun r = Cli("print " + Example() + " --selection 12 --ops");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\ntext L 0 -200 Auszeichnungen\n"), std::string::npos);
    // Everything from the "Total aller Sektionen" block on, so the per-section rows above it are
    // not matched.
    const std::string totals = r.out.substr(r.out.find("Total aller Sektionen"));
    const CliRun stat = Cli("statistics " + Example());
    ASSERT_EQ(stat.exitCode, 0) << stat.err;
    // The statistics' award table is its second; its rows "Kurs k" and "Total" lead with
    // the count.
    const std::string awards = stat.out.substr(stat.out.find("Auszeichnungen"));
    // Returns the first number after a row label in the award table, or "?" so that a missing row
    // shows up in the failure message.
    auto count = [&awards](const std::string& row) {
        std::smatch m;
        return std::regex_search(awards, m, std::regex(row + " +(\\d+)")) ? m[1].str() : "?";
    };
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(ValueAfter(totals, std::to_string(k) + "\\. Kurs"),
                  count("Kurs " + std::to_string(k)))
            << "course " << k;
    // The combined line over courses 1 to 6 must equal the statistics' "Total" row.
    EXPECT_EQ(ValueAfter(totals, "1\\. bis 6\\. Kurs \\(wie in der Statistik\\)"), count("Total"));
}

TEST(CliPrint, CertificatesOfTheFirstOfEachCourseTwoToASheet) {
    const CliRun r = Cli("print " + Example() + " --certificates --format a5 --first 1 --ops");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Courses 1 to 5 and the youth have shooters: six certificates on three sheets.
    EXPECT_EQ(Count(r.out, std::regex("\ntext C 990 -?\\d+ Urkunde\n")), 6);
    // Three pages for six certificates: two on each A5 sheet.
    EXPECT_EQ(Count(r.out, std::regex("(^|\n)page ")), 3);
    EXPECT_NE(r.out.find("\ntext C 990 -2347 Jugendliche\n"), std::string::npos);

    const test::TempDir dir;
    const std::string pdf = dir / "urkunden.pdf";
    // Certificates of one section go straight into a PDF file.
    const CliRun a4 = Cli("print " + Example() + " --certificates --section 1 --pdf '" + pdf + "'");
    ASSERT_EQ(a4.exitCode, 0) << a4.err;
    EXPECT_EQ(Read(pdf).rfind("%PDF-", 0), 0u);

    struct Case {
        const char* args;
        int exitCode;
        const char* message;
    } cases[] = {
        {" --certificates", 2, "mit --pdf oder --ops"},
        {" --certificates --first 2 --section 1 --ops", 2, "nicht beiden"},
        {" --certificates --selection 2 --ops", 2, "ohne --selection"},
        {" --certificates --first 0 --ops", 2, "Usage"},
        {" --certificates --format a3 --ops", 2, "Usage"},
        {" --selection 2 --format a5 --ops", 2, "Usage"},
        {" --certificates --section 99 --ops", 1, "Eine Sektion mit der Id 99 gibt es"},
    };
    for (const Case& c : cases) {
        const CliRun bad = Cli("print " + Example() + c.args);
        EXPECT_EQ(bad.exitCode, c.exitCode) << c.args;
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << c.args << ": " << bad.err;
        // Nothing reaches standard output on any rejection, so no partial listing is printed.
        EXPECT_TRUE(bad.out.empty()) << c.args;
    }
}

TEST(CliPrint, PdfHasTheSamePagesAsTheOps) {
    const test::TempDir dir;
    const std::string pdf = dir / "komplett.pdf";
    const CliRun r = Cli("print " + Example() + " --selection 1 --ops --pdf '" + pdf + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = Read(pdf);
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // Counts page objects; "[^s]" keeps the "/Pages" tree node out of the count.
    const int pages = Count(bytes, std::regex("/Type\\s*/Page[^s]"));
    EXPECT_EQ(pages, 8);
    // The listing has exactly as many page lines as the PDF has pages.
    EXPECT_EQ(Count(r.out, std::regex("(^|\n)page ")), pages);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"komplett.pdf"});  // no temporary file left
}

TEST(CliPrint, BadInputGivesOneClearMessage) {
    const std::string missing = "/nonexistent-korvane-folder/out.pdf";
    const CliRun folder = Cli("print " + Example() + " --selection 2 --pdf " + missing);
    EXPECT_EQ(folder.exitCode, 1);
    // The message must start the error output, followed by the path that could not be written.
    EXPECT_EQ(folder.err.find("Dateifehler\nDatei konnte nicht gespeichert werden:\n" + missing),
              0u)
        << folder.err;
    EXPECT_FALSE(fs::exists(missing));

    const CliRun section = Cli("print " + Example() + " --selection 6 --section 999 --ops");
    EXPECT_EQ(section.exitCode, 1);
    EXPECT_NE(section.err.find("Eine Sektion mit der Id 999 gibt es in "), std::string::npos)
        << section.err;
    EXPECT_TRUE(section.out.empty());

    // Node 3 has nothing to print, which is a failure (1), not a usage error.
    const CliRun nothing = Cli("print " + Example() + " --node 3 --ops");
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_NE(nothing.err.find("Nichts zu drucken"), std::string::npos) << nothing.err;

    // Out of range, mixed or incomplete selection options are each rejected with exit code 2.
    for (const char* args : {" --selection 13 --ops", " --selection 2 --node 4 --ops",
                             " --section 1 --ops", " --selection 4 --section 1 --ops"})
        EXPECT_EQ(Cli("print " + Example() + args).exitCode, 2) << args;
}

// The PDF goes where it is told, but never over its own data file, and into a pipe or a
// FIFO rather than in its place.
TEST(CliPrint, NeverReplacesItsInputAndWritesIntoPipes) {
    const test::TempDir dir;
    const std::string data = dir / "liste.pdf";  // a data file under an unlucky name
    fs::copy_file(Data("../../examples/jugendkurs-2024.krv"), data);
    fs::create_symlink(data, dir / "link.pdf");
    const std::string before = Read(data);
    struct Case {
        std::string args;
        std::string out;
    } cases[] = {
        {"print '" + data + "' --selection 2", data},  // the PDF would go next to it by name
        {"print '" + data + "' --selection 2 --pdf '" + data + "'", data},
        {"print '" + data + "' --selection 2 --pdf '" + (dir / "link.pdf") + "'", dir / "link.pdf"},
    };
    // Each case is refused with exit code 1 and the full message naming the path as given, even
    // when it is a link.
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_EQ(r.err, "Dateifehler\nDatei konnte nicht gespeichert werden:\n" + c.out +
                             "\n\nIst die geladene Datei selbst; sie wird nicht überschrieben\n")
            << c.args;
    }
    // Neither case wrote into the data file.
    EXPECT_EQ(Read(data), before);

    // Standard output piped to another program: the PDF flows through the pipe.
    const CliRun piped = Cli("print " + Example() + " --selection 2 --pdf /dev/stdout | cat");
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out.rfind("%PDF-", 0), 0u);

    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader starts before the command runs, because opening a FIFO for writing blocks until a
    // reader has it open.
    auto reader = test::ReadFifo(fifo);
    const CliRun intoFifo = Cli("print " + Example() + " --selection 2 --pdf '" + fifo + "'");
    EXPECT_EQ(intoFifo.exitCode, 0) << intoFifo.err;
    EXPECT_EQ(reader.get().rfind("%PDF-", 0), 0u);
    struct stat st {};
    // The FIFO is still a FIFO afterwards, not replaced by a regular file.
    EXPECT_TRUE(lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"fifo", "link.pdf", "liste.pdf"}));
}

}  // namespace
}  // namespace korvane
