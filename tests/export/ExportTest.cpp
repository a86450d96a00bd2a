#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "export/CsvExport.h"
#include "export/Export.h"
#include "export/ExportData.h"
#include "export/HtmlExport.h"
#include "scoring/Ranglisten.h"
#include "support/RecordBuilders.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using test::TempDir;

// A competition whose names need care in every format (record bytes, Windows-1252).
void Competition(CKVDoc& doc) {
    doc.verein = "Sch\xfctzen <Ost> & Co";
    doc.jahr = 2026;
    doc.county = "1.19.0.10";
    const int s = test::AddSektion(doc, "SV \"Tell\"; S\xfc\x64");
    test::AddSchuetze(doc,
                      {"M\xfcller", "Jan \x80", s, 1, 80, 3, 0, 0, DateTime::Date(2010, 2, 3)});
    test::AddSchuetze(doc, {"Brun", "Eva", s, 2, 70, 1});
}

TEST(ExportCells, TypedValuesOfTheListPanesTexts) {
    struct Case {
        CellKind kind;
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {CellKind::Number, "316", 316},
        {CellKind::Number, "-4", -4},
        {CellKind::Number, "", {}},
        {CellKind::Number, "12a", {}},
        {CellKind::Rank, "12.", 12},
        {CellKind::Rank, "12", {}},
        {CellKind::Rank, ".", {}},
        {CellKind::Result, "83.250", 83.25},
        {CellKind::Result, "nan", {}},
        {CellKind::Result, "", {}},
        {CellKind::Percent, "18.18 %", 0.1818},
        {CellKind::Percent, "100.00 %", 1.0},
        {CellKind::Percent, "18.18", {}},
        {CellKind::Text, "12", {}},
        {CellKind::Date, "01.02.2003", {}},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = CellNumber(c.kind, c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
    }
    const std::optional<CellDate> d = CellDateOf("03.02.2010");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->year, 2010);
    EXPECT_EQ(d->month, 2);
    EXPECT_EQ(d->day, 3);
    for (const char* bad : {"", "3.2.2010", "03.13.2010", "00.01.2010", "03-02-2010"})
        EXPECT_FALSE(CellDateOf(bad)) << bad;
}

TEST(ExportData, TheListPanesRowsAsUtf8) {
    CKVDoc doc;
    Competition(doc);
    SortRanglisten(doc);
    const ExportData data = CollectExportData(doc);
    ASSERT_EQ(data.rankings.size(), 6u);
    EXPECT_EQ(data.rankings[3].title, "Einzelrangliste");
    EXPECT_EQ(data.rankings[3].key, "einzel");
    ASSERT_EQ(data.rankings[3].rows.size(), 2u);
    EXPECT_EQ(data.rankings[3].rows[0],
              (std::vector<std::string>{"1.", "Müller Jan €", "03.02.2010", "Kurs 1",
                                        "SV \"Tell\"; Süd", "80", "3", "KA"}));
    EXPECT_EQ(data.header[2], "Durchführende Sektion: Schützen <Ost> & Co");
    EXPECT_EQ(data.teilnehmer.rows.size(), 7u);
    EXPECT_EQ(data.teilnehmer.columns[2].kind, CellKind::Percent);
}

TEST(ExportCsv, SemicolonsCrLfAndRfc4180Quoting) {
    ExportTable t;
    t.columns = {{"Rang", 50, ColumnAlign::Left}, {"Name", 200, ColumnAlign::Left}};
    t.rows = {{"1.", "Tell \"Wilhelm\"; Sohn"}, {"2.", "Zwei\nZeilen"}, {"3.", ""}};
    EXPECT_EQ(CsvText(t),
              "\xEF\xBB\xBFRang;Name\r\n"
              "1.;\"Tell \"\"Wilhelm\"\"; Sohn\"\r\n"
              "2.;\"Zwei\nZeilen\"\r\n"
              "3.;\r\n");
}

TEST(ExportHtml, NamesAreEscaped) {
    CKVDoc doc;
    Competition(doc);
    doc.SchuetzeAt(1).name = "<script>alert(1)</script>";
    TempDir dir;
    ASSERT_FALSE(ExportDocument(doc, {ExportFormat::Html, {}}, dir / "x.html"));
    const std::string page = Read(dir / "x.html");
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; Eva"), std::string::npos);
    EXPECT_NE(page.find("Sch\xc3\xbctzen &lt;Ost&gt; &amp; Co"), std::string::npos);
    EXPECT_NE(page.find("SV &quot;Tell&quot;; S\xc3\xbc\x64"), std::string::npos);
}

TEST(ExportFiles, AFolderThatIsMissingGivesTheSaveMessageAndNoFile) {
    CKVDoc doc;
    Competition(doc);
    TempDir dir;
    const std::string path = dir / "fehlt/x.xlsx";
    for (ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Html}) {
        const auto failure = ExportDocument(doc, {format, {}}, path);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->action, FileAction::Save);
        EXPECT_EQ(
            FileErrorMessage(failure->action, failure->path, failure->error),
            "Datei konnte nicht gespeichert werden:\r\n" + path + "\r\n\r\n" + ErrorText(ENOENT));
    }
    // A folder export onto a file refuses it and leaves it alone.
    Write(dir / "datei", "alt");
    const auto failure = ExportDocument(doc, {ExportFormat::Csv, {}}, dir / "datei");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, ENOTDIR);
    EXPECT_EQ(Read(dir / "datei"), "alt");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"datei"});
}

// A file-size limit below the export makes the write itself fail: the old file stays
// and no temporary file is left behind.
TEST(ExportFiles, AFailedWriteKeepsTheOldFile) {
    CKVDoc doc;
    Competition(doc);
    TempDir dir;
    struct Case {
        ExportRequest request;
        std::string name;
    } cases[] = {{{ExportFormat::Xlsx, {}}, "x.xlsx"},
                 {{ExportFormat::Html, {}}, "x.html"},
                 {{ExportFormat::Csv, "einzel"}, "x.csv"},
                 {{ExportFormat::Csv, {}}, "ordner"}};
    fs::create_directory(dir / "ordner");
    Write(dir / "ordner/einzel.csv", "alt");
    for (const Case& c : cases) {
        const fs::path old = c.name == "ordner" ? dir / "ordner/einzel.csv" : dir / c.name;
        Write(old, "alt");
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        struct rlimit small = limit;
        small.rlim_cur = 50;
        auto handler = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto failure = ExportDocument(doc, c.request, dir / c.name);
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, handler);

        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->action, FileAction::Write) << c.name;
        EXPECT_EQ(Read(old), "alt") << c.name;
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ordner", "x.csv", "x.html", "x.xlsx"}));
    EXPECT_EQ(dir.Names("ordner"), std::vector<std::string>{"einzel.csv"});
}

TEST(ExportFiles, AFolderExportWritesEightFiles) {
    CKVDoc doc;
    Competition(doc);
    TempDir dir;
    ASSERT_FALSE(ExportDocument(doc, {ExportFormat::Csv, {}}, dir / "neu"));
    EXPECT_EQ(dir.Names("neu"),
              (std::vector<std::string>{"einzel.csv", "einzel_jugend.csv", "gruppen.csv",
                                        "gruppen_jugend.csv", "leiter.csv", "sektionen.csv",
                                        "statistik.csv", "teilnehmer.csv"}));
}

}  // namespace
}  // namespace korvane
