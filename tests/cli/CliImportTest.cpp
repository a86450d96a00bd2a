#include <gtest/gtest.h>

#include <fstream>

#include "CliRun.h"

namespace korvane {
namespace {

using namespace clitest;

class CliImportAnmeldungen : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(Data("scoring/wettkampf.krv"), krv);
        std::ofstream(list) << "Nr;Nachname;Vorname;Jahrgang;Verein;Kurs\n"
                               "90001;Huber;Anna;2012;Neue SG;\n"
                               "90002;;Max;2011;Neue SG;\n";
    }
    CliRun Import(const std::string& extra) {
        return Cli("import-anmeldungen '" + krv + "' '" + list + "'" + extra);
    }

    const test::TempDir dir;
    const std::string krv = dir / "wettkampf.krv";
    const std::string list = dir / "liste.csv";
};

// --dry-run prints the preview and leaves the file byte for byte; without it the file
// is written with the new shooter and section.
TEST_F(CliImportAnmeldungen, PreviewThenWrite) {
    const std::string before = Read(krv);
    const std::string preview =
        "Kodierung: UTF-8, Trennzeichen: Semikolon\n"
        "Zuordnung: Nr=lizenz,Nachname=name,Vorname=vorname,Jahrgang=geburtsdatum,"
        "Verein=sektion,Kurs=kurs\n"
        "Zeile 2: neu – Huber Anna (nur Jahrgang: 01.01.2012; Kurs aus dem Alter: U15; Sektion "
        "„Neue SG“ wird erstellt)\n"
        "Zeile 3: abgelehnt – Max (kein Name)\n"
        "1 neuer Schütze, 0 geändert, 0 unverändert, 1 abgelehnt; 1 neue Sektion\n";
    CliRun dry = Import(" --map 'Nr=lizenz' --dry-run");
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(dry.out, preview);
    EXPECT_EQ(Read(krv), before);

    CliRun run = Import(" --map 'Nr=lizenz'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, preview + "Gespeichert: " + krv + "\n");
    const std::string rankings = Cli("rankings '" + krv + "'").out;
    EXPECT_NE(rankings.find("Neue SG"), std::string::npos);

    // The second time the shooter is there already and nothing is written.
    CliRun again = Import(" --map 'Nr=lizenz'");
    EXPECT_NE(again.out.find("Zeile 2: unverändert – Huber Anna"), std::string::npos);
    EXPECT_NE(again.out.find("Nichts zu übernehmen"), std::string::npos);
}

TEST_F(CliImportAnmeldungen, ExitCodes) {
    EXPECT_EQ(Import(" --map 'Ort=name'").exitCode, 2);
    EXPECT_EQ(Import(" --sheet 0").exitCode, 2);
    EXPECT_EQ(Import(" --unknown").exitCode, 2);
    EXPECT_EQ(Cli("import-anmeldungen '" + krv + "'").exitCode, 2);
    CliRun missing = Cli("import-anmeldungen '" + krv + "' '" + (dir / "fehlt.csv") + "'");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("fehlt.csv"), std::string::npos);
    // A CSV file has one sheet only.
    EXPECT_EQ(Import(" --sheet 2").exitCode, 0);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

using namespace clitest;

// A day file with its start list beside it: start number 1 is licence 1 of the file,
// number 2 is mapped by hand, and the corrections file's shot is counted once.
TEST(CliImportResultate, DayFileWithStartListAndCorrections) {
    const test::TempDir dir;
    const std::string krv = dir / "wettkampf.krv";
    std::ofstream(dir / "20240601.csv")
        << "1;9;0;5;9.3;1;10:00:00.00;0;0;0;1;1;0;0;1;0;0;1;0;0;0;3;1;1;1;1;1;0\r\n"
           "1;10;1;5;10.3;1;10:00:00.00;0;0;0;1;1;0;0;1;0;0;1;0;0;0;3;1;1;1;1;1;0\r\n"
           "1;9;1;5;9.3;1;10:00:00.00;0;0;0;1;1;0;0;1;0;1;1;0;0;0;12;1;1;1;1;1;0\r\n"
           "2;8;1;6;8.3;1;10:00:00.00;0;0;0;1;1;0;0;1;0;0;1;0;0;0;10;1;1;1;1;1;0\r\n"
           "2;7;1;6;7.3;1;10:00:00.00;0;0;0;1;1;0;0;1;0;2;1;0;0;0;3;1;1;1;1;1;0\r\n"
           "2;6;1;6;6.3;1;10:00:00.00;0;0;0;1;1;0;0;1;0;0;1;0;0;0;3;1;1;1;1;1;0\r\n";
    std::ofstream(dir / "20240601_stl.csv") << "9001;1;Zeller;Anna;;SUI;;;;1;5;1;;5;1;0;0\r\n";
    std::ofstream(dir / "20240601_mod.csv")
        << "1;9;1;5;9.3;1;10:00:00.00;0;0;0;1;1;0;0;1;0;1;1;0;0;0;12;1;1;1;1;1;0\r\n";
    std::ofstream(dir / "lizenzen.csv")
        << "Lizenz;Name;Verein\n9001;Zeller;Horn\n9002;Berger;Horn\n";
    fs::copy_file(Data("scoring/wettkampf.krv"), krv);
    ASSERT_EQ(Cli("import-anmeldungen '" + krv + "' '" + (dir / "lizenzen.csv") + "'").exitCode, 0);

    const std::string tag = " '" + (dir / "20240601.csv") + "' --format tag";
    CliRun r = Cli("import-resultate '" + krv + "'" + tag + " --startnummer 2=9002");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Startnummer 1: neu – Zeller: 0 → 19 (1 Schuss von Hand korrigiert)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Startnummer 2: neu – Berger: 0 → 6\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Gespeichert: "), std::string::npos);

    // The same file again changes nothing; a changed mapping is a conflict, written only
    // with --force.
    r = Cli("import-resultate '" + krv + "'" + tag + " --startnummer 1=9002");
    EXPECT_NE(r.out.find("Startnummer 1: Konflikt (nicht übernommen) – Berger: 6 → 19 (1 Schuss"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Nichts zu übernehmen"), std::string::npos);
    EXPECT_EQ(Cli("import-resultate '" + krv + "'" + tag + " --startnummer 1=x").exitCode, 2);
    EXPECT_EQ(Cli("import-resultate '" + krv + "' x --format pdf").exitCode, 2);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

using namespace clitest;

// A club's copy with one more shooter and a different result: without a choice nothing
// is written; --mine keeps the result and adds the shooter.
TEST(CliMerge, ChoiceNeededForDifferingRecords) {
    const test::TempDir dir;
    const std::string mine = dir / "mine.krv";
    const std::string club = dir / "club.krv";
    fs::copy_file(Data("scoring/wettkampf.krv"), mine);
    fs::copy_file(Data("scoring/wettkampf.krv"), club);
    std::ofstream(dir / "neu.csv") << "Lizenz;Name;Verein;Resultat\n9001;Zeller;Horn\n";
    ASSERT_EQ(Cli("import-anmeldungen '" + club + "' '" + (dir / "neu.csv") + "'").exitCode, 0);

    CliRun same = Cli("merge '" + mine + "' '" + mine + "' --dry-run");
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_NE(same.out.find("\n0 neu, 26 gleich, 0 abweichend (0 offen)\n"), std::string::npos)
        << same.out;

    const std::string before = Read(mine);
    CliRun run = Cli("merge '" + mine + "' '" + club + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Schütze Zeller (Lizenz 9001): neu, übernommen\n"), std::string::npos)
        << run.out;
    EXPECT_NE(Read(mine), before);
    EXPECT_EQ(Cli("merge '" + mine + "' '" + club + "' --dry-run").out.find("neu, übernommen"),
              std::string::npos);
    EXPECT_EQ(Cli("merge '" + mine + "' '" + club + "' --mine --theirs").exitCode, 2);
    EXPECT_EQ(Cli("merge '" + mine + "'").exitCode, 2);
}

}  // namespace
}  // namespace korvane
