/*
 * Exercises the export layer from end to end. A CKVDoc filled by the Competition helper is ranked
 * with ComputeRankings, turned into ExportData or into a file by ExportDocument, and the output is
 * read back. Read, Write and ZipEntry move bytes in and out of files and workbook parts, and
 * StderrCapture points file descriptor 2 at a file so that anything printed during an export can
 * be compared. The cases cover typed cell values, CSV quoting and decimal commas, HTML escaping
 * and layout, the workbook's cell limit, the text rule shared by every format, and the failure
 * reports when a folder is missing or a write runs out of room.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "export/CsvExport.h"
#include "export/Export.h"
#include "export/ExportData.h"
#include "export/HtmlExport.h"
#include "export/RanglistenAusgabe.h"
#include "export/XlsxExport.h"
#include "scoring/Ranglisten.h"
#include "support/RecordBuilders.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so CR LF pairs and bytes above 127 come back unchanged.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the bytes in binary mode and replaces any earlier contents; used to plant old files that
// an export must leave alone.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using test::TempDir;

// One entry of a zip file (the workbook's parts), empty when it is missing.
std::string ZipEntry(const std::string& zipPath, const char* name) {
    // unzOpen returns null for an absent or unreadable archive, and then the empty text is
    // returned.
    unzFile zip = unzOpen(zipPath.c_str());
    if (!zip) return {};
    std::string bytes;
    // The 1 asks for a case-sensitive name match; the loop appends chunks of 64 KiB until
    // unzReadCurrentFile returns 0 at the end or a negative error.
    if (unzLocateFile(zip, name, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return bytes;
}

// What the code under test writes to stderr (fd 2) while it runs.
class StderrCapture {
public:
    // Flushes C stdio first so that earlier output does not land in the capture file, keeps a
    // duplicate of the real stderr and points descriptor 2 at a fresh file; the temporary
    // descriptor is closed because dup2 already holds the file.
    explicit StderrCapture(const std::string& path) : path_(path) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    // Flushes, puts the saved descriptor back and returns what landed in the file; call it exactly
    // once per capture, because it closes the saved copy.
    std::string Stop() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string path_;
    // Duplicate of the original stderr descriptor, held from construction until Stop.
    int saved_;
};

// A competition whose names need care in every format (record bytes, Windows-1252).
void Competition(CKVDoc& doc) {
    // The club name holds markup characters and a byte above ASCII, and the section name holds
    // quotes and a semicolon, so HTML escaping, CSV quoting and the UTF-8 conversion all show in
    // the output.
    doc.verein = "Sch\xfctzen <Ost> & Co";
    doc.jahr = 2026;
    doc.county = "1.19.0.10";
    const int s = test::AddSektion(doc, "SV \"Tell\"; S\xfc\x64");
    // The first shooter has a birth date and a byte above ASCII in the first name; the second has
    // neither.
    test::AddSchuetze(doc,
                      {"M\xfcller", "Jan \x80", s, 1, 80, 3, 0, 0, DateTime::Date(2010, 2, 3)});
    test::AddSchuetze(doc, {"Brun", "Eva", s, 2, 70, 1});
}

TEST(ExportData, RankingsShowTheYearOfBirthAndNoLowShotOfZero) {
    CKVDoc doc;
    Competition(doc);
    // A shooter added with kKursLeiter lands in the list at index 5, which also shows the year of
    // birth.
    test::AddSchuetze(doc, {"Leiter", "Ruth", doc.SektionAt(0).id, kKursLeiter, 60, 0, 0, 0,
                            DateTime::Date(1970, 5, 6)});
    const ExportData data = CollectExportData(doc, ComputeRankings(doc));
    // Index 3 is the single ranking, as its key "einzel" confirms.
    const ExportTable& einzel = data.rankings[3];
    ASSERT_EQ(einzel.key, "einzel");
    EXPECT_EQ(einzel.columns[2], (ColumnSpec{"Jahrgang", 80, ColumnAlign::Left, CellKind::Number}));
    // Müller: 2010 and low shot 3; Brun: no birth date and low shot 1.
    EXPECT_EQ(einzel.rows[0][2], "2010");
    EXPECT_EQ(einzel.rows[0][6], "3");
    EXPECT_EQ(einzel.rows[1][2], "");
    EXPECT_EQ(einzel.rows[1][6], "1");
    const ExportTable& leiter = data.rankings[5];
    EXPECT_EQ(leiter.columns[2].title, "Jahrgang");
    EXPECT_EQ(leiter.rows[0][2], "1970");
    // A low shot of 0 is left empty, as the printed list leaves it.
    doc.SchuetzeAt(0).tiefschuss = 0;
    EXPECT_EQ(CollectExportData(doc, ComputeRankings(doc)).rankings[3].rows[0][6], "");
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
    // Each kind has its own shape: a rank needs its trailing dot, and a percent needs its " %" and
    // is divided by 100 (18.18 % gives 0.1818). Text and date kinds never yield a number, and an
    // empty or partly numeric text gives no value.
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
    // CellDateOf wants a two-digit day and month separated by dots and refuses month 13 and day 0.
    for (const char* bad : {"", "3.2.2010", "03.13.2010", "00.01.2010", "03-02-2010"})
        EXPECT_FALSE(CellDateOf(bad)) << bad;
}

TEST(ExportData, TheListPanesRowsAsUtf8) {
    CKVDoc doc;
    Competition(doc);
    const ExportData data = CollectExportData(doc, ComputeRankings(doc));
    // Six ranking tables. Row 0 of the single list comes out in UTF-8 with quotes and semicolon
    // left unescaped, since escaping is left to each format.
    ASSERT_EQ(data.rankings.size(), 6u);
    EXPECT_EQ(data.rankings[3].title, "Einzelrangliste");
    EXPECT_EQ(data.rankings[3].key, "einzel");
    ASSERT_EQ(data.rankings[3].rows.size(), 2u);
    EXPECT_EQ(data.rankings[3].rows[0],
              (std::vector<std::string>{"1.", "Müller Jan €", "2010", "Kurs 1", "SV \"Tell\"; Süd",
                                        "80", "3", "KA"}));
    // The header line carries the club name raw; the HTML writer escapes it later.
    EXPECT_EQ(data.header[2], "Durchführende Sektion: Schützen <Ost> & Co");
    EXPECT_EQ(data.teilnehmer.rows.size(), 7u);
    // The participants' third column is typed as a percent, so the formats that use cell kinds can
    // treat it as a number.
    EXPECT_EQ(data.teilnehmer.columns[2].kind, CellKind::Percent);
}

TEST(ExportCsv, SemicolonsCrLfAndRfc4180Quoting) {
    ExportTable t;
    t.columns = {{"Rang", 50, ColumnAlign::Left}, {"Name", 200, ColumnAlign::Left}};
    t.rows = {{"1.", "Tell \"Wilhelm\"; Sohn"}, {"2.", "Zwei\nZeilen"}, {"3.", ""}};
    // Output starts with a UTF-8 byte order mark, separates fields with semicolons and ends rows
    // with CR LF. A field holding a quote, a semicolon or a line break is wrapped in quotes with
    // its inner quotes doubled, and an empty field stays empty.
    EXPECT_EQ(CsvText(t),
              "\xEF\xBB\xBFRang;Name\r\n"
              "1.;\"Tell \"\"Wilhelm\"\"; Sohn\"\r\n"
              "2.;\"Zwei\nZeilen\"\r\n"
              "3.;\r\n");
}

TEST(ExportHtml, NamesAreEscaped) {
    CKVDoc doc;
    Competition(doc);
    // A shooter name with a script tag; the page must show it as text only.
    doc.SchuetzeAt(1).name = "<script>alert(1)</script>";
    TempDir dir;
    ASSERT_FALSE(
        ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Html, {}}, dir / "x.html"));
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
    // The subfolder "fehlt" does not exist, so both file formats fail with ENOENT and write
    // nothing.
    const std::string path = dir / "fehlt/x.xlsx";
    for (ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Html}) {
        const auto failure = ExportDocument(doc, ComputeRankings(doc), {format, {}}, path);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->action, FileAction::Save);
        // The message joins the action's sentence, the path and the system's error text with CR LF
        // breaks.
        EXPECT_EQ(
            FileErrorMessage(failure->action, failure->path, failure->error),
            "Datei konnte nicht gespeichert werden:\r\n" + path + "\r\n\r\n" + ErrorText(ENOENT));
    }
    // A folder export onto a file refuses it and leaves it alone.
    Write(dir / "datei", "alt");
    // A CSV request without a list key writes a folder; here the target is a plain file, and the
    // export is refused with ENOTDIR.
    const auto failure =
        ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Csv, {}}, dir / "datei");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, ENOTDIR);
    EXPECT_EQ(Read(dir / "datei"), "alt");
    // Nothing was created beside the planted file.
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
    // The folder case needs an existing folder holding an old file, since a CSV export without a
    // key writes one file per list into it.
    fs::create_directory(dir / "ordner");
    Write(dir / "ordner/einzel.csv", "alt");
    TempDir outside;
    const std::string stderrPath = outside / "stderr";
    for (const Case& c : cases) {
        // For the folder export, the file to watch is the list inside the folder.
        const fs::path old = c.name == "ordner" ? dir / "ordner/einzel.csv" : dir / c.name;
        Write(old, "alt");
        // The limit drops to 50 bytes only around the export and is restored right after, so the
        // test's own reads and writes are not cut short.
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        struct rlimit small = limit;
        small.rlim_cur = 50;
        // SIGXFSZ would end the process when a write passes the limit; ignoring it turns the
        // overrun into a failing write that the export must report.
        auto handler = signal(SIGXFSZ, SIG_IGN);
        // The capture file is opened before the limit is lowered, so opening it is not affected.
        StderrCapture capture(stderrPath);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto failure = ExportDocument(doc, ComputeRankings(doc), c.request, dir / c.name);
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, handler);

        // The caller tells the failure in its own words; the library adds nothing.
        EXPECT_EQ(capture.Stop(), "") << c.name;
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->action, FileAction::Write) << c.name;
        EXPECT_EQ(Read(old), "alt") << c.name;
    }
    // Only the four old entries remain: a failed write leaves no temporary file in either folder.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ordner", "x.csv", "x.html", "x.xlsx"}));
    EXPECT_EQ(dir.Names("ordner"), std::vector<std::string>{"einzel.csv"});
}

TEST(ExportFiles, AFolderExportWritesEightFiles) {
    CKVDoc doc;
    Competition(doc);
    TempDir dir;
    // The missing folder "neu" is created, and each list's file is named after its key.
    ASSERT_FALSE(ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Csv, {}}, dir / "neu"));
    EXPECT_EQ(dir.Names("neu"),
              (std::vector<std::string>{"einzel.csv", "einzel_jugend.csv", "gruppen.csv",
                                        "gruppen_jugend.csv", "leiter.csv", "sektionen.csv",
                                        "statistik.csv", "teilnehmer.csv"}));
}

// Spreadsheets run a text that begins like a formula; it goes out with an apostrophe in
// front, in text columns only: numbers, ranks and results stay numbers.
TEST(ExportCsv, FormulaLikeTextsGetALeadingApostrophe) {
    ExportTable t;
    t.columns = {{"Name", 200, ColumnAlign::Left},
                 {"Punkte", 60, ColumnAlign::Right, CellKind::Number},
                 {"Resultat", 60, ColumnAlign::Right, CellKind::Result}};
    struct Case {
        std::string text;
        std::string field;
    } cases[] = {
        {"=1+1", "'=1+1"},
        {"+41 79 123", "'+41 79 123"},
        {"-Meier", "'-Meier"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=2", "'\t=2"},
        {"\r=3", "\"'\r=3\""},
        {"=HYPERLINK(\"x\";\"y\")", "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\""},
        {"Meier-Suter = 1", "Meier-Suter = 1"},
        {"", ""},
    };
    // A leading =, +, -, @, tab or CR gets the apostrophe. A CR also forces quoting, and inner
    // quotes are doubled after the apostrophe is added. A sign in the middle of a text changes
    // nothing, and the empty text stays empty.
    for (const Case& c : cases) {
        // Only the text column is guarded: "-4" in the number column and "-1.500" in the result
        // column stay as they are.
        t.rows = {{c.text, "-4", "-1.500"}};
        EXPECT_EQ(CsvText(t), "\xEF\xBB\xBFName;Punkte;Resultat\r\n" + c.field + ";-4;-1.500\r\n")
            << c.text;
    }

    // The same in a written file: a section and a shooter named like formulas.
    CKVDoc doc;
    // The section name begins with "=", so it must leave the file with the apostrophe wherever it
    // appears.
    const int s = test::AddSektion(doc, "=cmd|' /C calc'!A0");
    test::AddSchuetze(doc, {"@Meier", "Jan", s, 1, 80});
    TempDir dir;
    ASSERT_FALSE(ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Csv, {}}, dir / "csv"));
    const std::string einzel = Read(dir / "csv/einzel.csv");
    EXPECT_NE(einzel.find(";'@Meier Jan;"), std::string::npos) << einzel;
    EXPECT_NE(einzel.find(";'=cmd|' /C calc'!A0;80;"), std::string::npos) << einzel;
    EXPECT_NE(Read(dir / "csv/teilnehmer.csv").find(";'@Meier;Jan;"), std::string::npos);
}

TEST(ExportCsv, TheDecimalCommaChangesResultsAndSharesOnly) {
    ExportTable t;
    t.columns = {{"Rang", 50, ColumnAlign::Left, CellKind::Rank},
                 {"Sektion", 200, ColumnAlign::Left},
                 {"Punkte", 60, ColumnAlign::Right, CellKind::Number},
                 {"Resultat", 60, ColumnAlign::Right, CellKind::Result},
                 {"in %", 60, ColumnAlign::Right, CellKind::Percent}};
    t.rows = {{"1.", "Tell 1.5", "316", "83.250", "18.18 %"}, {"2.", "", "", "", ""}};
    // With the decimal comma, only the result and percent columns turn their point into a comma;
    // the rank "1." and a point inside the text column stay, and empty cells stay empty.
    EXPECT_EQ(CsvText(t, {true}),
              "\xEF\xBB\xBFRang;Sektion;Punkte;Resultat;in %\r\n"
              "1.;Tell 1.5;316;83,250;18,18 %\r\n"
              "2.;;;;\r\n");
    // Without the option, the same row keeps its points.
    EXPECT_NE(CsvText(t).find("1.;Tell 1.5;316;83.250;18.18 %\r\n"), std::string::npos);

    CKVDoc doc;
    Competition(doc);
    TempDir dir;
    ExportRequest comma{ExportFormat::Csv, {}};
    comma.decimalComma = true;
    ASSERT_FALSE(ExportDocument(doc, ComputeRankings(doc), comma, dir / "komma"));
    const std::string statistik = Read(dir / "komma/statistik.csv");
    // The statistics file in the written folder shows its share with a comma, and no share in
    // point form is left.
    EXPECT_NE(statistik.find(";50,00 %;"), std::string::npos) << statistik;
    EXPECT_EQ(statistik.find(".00 %"), std::string::npos) << statistik;
}

// A text reaches every export as the window shows it: references of characters above
// 255 (which the data file stores) as their characters, what else looks like a reference
// as typed, and control characters visible instead of cutting or breaking a cell.
TEST(ExportText, ReferencesAndControlCharactersByOneRule) {
    struct Case {
        const char* record;
        const char* text;
    } cases[] = {
        {"&#321;ukasz &#8364; \x80 &#128;", "\xC5\x81ukasz \xE2\x82\xAC \xE2\x82\xAC \xE2\x82\xAC"},
        {"&#60;b&#62;fett&#60;/b&#62;", "&#60;b&#62;fett&#60;/b&#62;"},
        {"Nul&#0;l", "Nul&#0;l"},
        {"Esc\x1b[31m\x08!", "Esc\xEF\xBF\xBD[31m\xEF\xBF\xBD!"},
        {"Del\x7f \x81", "Del\xEF\xBF\xBD \xEF\xBF\xBD"},
        {"a\tb\r\nc", "a\tb\r\nc"},
    };
    // One conversion covers every format. References above 255 become UTF-8, and so does the 0x80
    // byte, whether raw or as &#128;. Lower references stay as typed, and control bytes other than
    // tab, CR and LF become the replacement character.
    for (const Case& c : cases) EXPECT_EQ(ExportCellText(c.record), c.text) << c.record;

    CKVDoc doc;
    const int s = test::AddSektion(doc, "&#60;b&#62;Adler&#60;/b&#62;");
    test::AddSchuetze(doc, {"Nul&#0;l", "Esc\x1b\x08", s, 1, 80});
    // The length 9 keeps the embedded NUL, which a plain literal would end at.
    test::AddSchuetze(doc, {std::string("Null\0Byte", 9), "&#321;ukasz", s, 1, 70});
    TempDir dir;
    ASSERT_FALSE(ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Csv, {}}, dir / "csv"));
    ASSERT_FALSE(
        ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Html, {}}, dir / "x.html"));
    ASSERT_FALSE(
        ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Xlsx, {}}, dir / "x.xlsx"));
    const std::string csv = Read(dir / "csv/einzel.csv");
    const std::string html = Read(dir / "x.html");
    const std::string strings = ZipEntry(dir / "x.xlsx", "xl/sharedStrings.xml");
    // No written file may hold a control byte other than tab, CR or LF.
    for (const std::string* file : {&csv, &html, &strings}) {
        for (unsigned char c : *file)
            EXPECT_FALSE(c < 0x20 && c != '\t' && c != '\r' && c != '\n') << int(c);
    }
    EXPECT_NE(csv.find(";\"Nul&#0;l Esc\xEF\xBF\xBD\xEF\xBF\xBD\";"), std::string::npos) << csv;
    EXPECT_NE(csv.find(";Null\xEF\xBF\xBD"
                       "Byte \xC5\x81ukasz;"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find(";\"&#60;b&#62;Adler&#60;/b&#62;\";"), std::string::npos) << csv;
    // In HTML the typed reference is escaped as text, so no markup reaches the page.
    EXPECT_NE(html.find("&amp;#60;b&amp;#62;Adler"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(strings.find("Nul&amp;#0;l Esc\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos)
        << strings;
    EXPECT_NE(strings.find("Null\xEF\xBF\xBD"
                           "Byte \xC5\x81ukasz"),
              std::string::npos);

    // The command-line tool's rankings follow the same rule.
    const std::string text = RanglistenText(doc, ComputeRankings(doc));
    EXPECT_NE(text.find("&#60;b&#62;Adler&#60;/b&#62;"), std::string::npos) << text;
    EXPECT_NE(text.find("\xC5\x81ukasz"), std::string::npos) << text;
}

// A workbook cell holds 32,767 characters: a longer text is shortened with a marker and a
// warning instead of leaving the cell empty.
TEST(ExportXlsx, AnOverlongTextIsShortenedWithAMarkerAndAWarning) {
    // The marker is 11 characters, so a shortened cell keeps 32767 - 11 = 32756 characters of the
    // text.
    const std::string marker = "\xE2\x80\xA6 [gek\xC3\xBCrzt]";
    bool shortened = true;
    EXPECT_EQ(WorkbookCellText(std::string(32767, 'a'), &shortened), std::string(32767, 'a'));
    EXPECT_FALSE(shortened);
    std::string cell = WorkbookCellText(std::string(32768, 'a'), &shortened);
    EXPECT_TRUE(shortened);
    EXPECT_EQ(cell, std::string(32767 - 11, 'a') + marker);
    // Excel counts UTF-16 units: a character beyond the first plane takes two.
    const std::string smile = "\xF0\x9F\x98\x80";
    std::string wide;
    // 16383 emoji take 32766 UTF-16 units, just under the limit; two more letters make 32768.
    for (int i = 0; i < 16383; ++i) wide += smile;
    cell = WorkbookCellText(wide, &shortened);
    EXPECT_FALSE(shortened);
    cell = WorkbookCellText(wide + "ab", &shortened);
    EXPECT_TRUE(shortened);
    // After shortening, (32767 - 11) / 2 = 16378 whole emoji of four bytes each remain, so no pair
    // is split.
    EXPECT_EQ(cell.size(), (32767 - 11) / 2 * 4 + marker.size());
    // The format's own escape stays as typed.
    EXPECT_EQ(WorkbookCellText("a_x0041_b_x00_"), "a_x005F_x0041_b_x00_");

    CKVDoc doc;
    const int s = test::AddSektion(doc, "Adler");
    // Both overlong texts appear in several lists; one warning counts every shortened cell, four
    // here, and names the first one found.
    test::AddSchuetze(doc, {std::string(40000, 'M'), "Jan", s, 1, 80});
    test::AddSchuetze(doc, {"Kurz", std::string(33000, 'K'), s, 1, 70});
    TempDir dir;
    std::vector<std::string> warnings;
    ASSERT_FALSE(ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Xlsx, {}}, dir / "x.xlsx",
                                &warnings));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("4 Texte hatten mehr als 32767 Zeichen", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("(erste: Blatt \xE2\x80\x9E"
                               "Einzelrangliste\xE2\x80\x9C, Zelle B2)"),
              std::string::npos)
        << warnings[0];
    const std::string strings = ZipEntry(dir / "x.xlsx", "xl/sharedStrings.xml");
    EXPECT_NE(strings.find(std::string(32767 - 11, 'M') + marker + "<"), std::string::npos);
    // This cell holds the name, a space and then the first name, so "Kurz " uses 5 of the 32756
    // places that are kept.
    EXPECT_NE(strings.find("Kurz " + std::string(32767 - 16, 'K') + marker + "<"),
              std::string::npos);
    // Header texts of many "&" (each doubled) and wide characters stay within Excel's 255
    // characters: shortened, with the sheet's name between them and the page count below.
    std::string emoji;
    // Each repetition adds one wide character and an ampersand that the header doubles, so an
    // unshortened header would pass 255.
    for (int i = 0; i < 80; ++i) emoji += "&#128512;&";
    doc.verein = emoji;
    doc.datum = emoji;
    ASSERT_FALSE(
        ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Xlsx, {}}, dir / "y.xlsx"));
    const std::string sheet = ZipEntry(dir / "y.xlsx", "xl/worksheets/sheet1.xml");
    const size_t header = sheet.find("<oddHeader>&amp;LKorvane 0 \xE2\x80\x93 \xF0\x9F\x98\x80");
    ASSERT_NE(header, std::string::npos) << sheet;
    const size_t end = sheet.find("</oddHeader>", header);
    EXPECT_NE(sheet.find("&amp;C&amp;A&amp;R", header), std::string::npos);
    // 11 is the length of "<oddHeader>"; after undoing the XML escape, TextWidth must stay at or
    // below 255.
    std::string text = sheet.substr(header + 11, end - header - 11);
    ReplaceAll(text, "&amp;", "&");
    EXPECT_LE(TextWidth(text), 255u) << text;
    EXPECT_NE(sheet.find("<oddFooter>&amp;CSeite &amp;P von &amp;N</oddFooter>"),
              std::string::npos);

    // The other formats have no such limit and keep the whole text.
    warnings.clear();
    ASSERT_FALSE(ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Csv, "einzel"},
                                dir / "x.csv", &warnings));
    EXPECT_TRUE(warnings.empty());
    // The CSV cell keeps all 40000 letters, and no warning is given.
    EXPECT_NE(Read(dir / "x.csv").find(std::string(40000, 'M') + " Jan;"), std::string::npos);
}

TEST(ExportHtml, TheEventTheStandTheYearOfBirthAndEmptyLists) {
    CKVDoc doc;
    Competition(doc);
    doc.datum = "13. Dezember 2026";
    TempDir dir;
    ExportRequest request{ExportFormat::Html, {}};
    // A fixed time makes the "Stand" line predictable; the default status is provisional.
    request.time = DateTime::Make(2026, 12, 13, 14, 5, 0);
    ASSERT_FALSE(ExportDocument(doc, ComputeRankings(doc), request, dir / "x.html"));
    std::string page = Read(dir / "x.html");
    EXPECT_NE(page.find("<h1>Ranglisten Sch\xC3\xBCtzen &lt;Ost&gt; &amp; Co, 13. Dezember "
                        "2026</h1>"),
              std::string::npos);
    EXPECT_NE(page.find("Stand: 13.12.2026 14:05 &ndash; <strong class=\"status\">provisorisch"),
              std::string::npos);
    EXPECT_EQ(page.find("definitiv"), std::string::npos);
    // The year alone: the page is public, the birth date is not.
    EXPECT_NE(page.find("<th scope=\"col\" class=\"m\">Jg.</th>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"m\">2010</td>"), std::string::npos);
    EXPECT_EQ(page.find("03.02.2010"), std::string::npos);
    // A phone keeps rank, name and points; the other columns carry "m".
    EXPECT_NE(page.find("<tr><th scope=\"col\">Rang</th><th scope=\"col\">Name</th><th "
                        "scope=\"col\" class=\"m\">Jg.</th><th scope=\"col\" class=\"m\">Kurs</th>"
                        "<th scope=\"col\" class=\"m\">Sektion</th><th scope=\"col\" "
                        "class=\"r\">Punkte</th>"),
              std::string::npos);
    EXPECT_NE(page.find("@media (max-width:40rem){"), std::string::npos);
    EXPECT_NE(page.find(".m{display:none}"), std::string::npos);
    EXPECT_NE(page.find("<div class=\"tabelle\" tabindex=\"0\" role=\"region\" "
                        "aria-label=\"Einzelrangliste\">"),
              std::string::npos);
    // No groups: their lists say so instead of showing an empty table.
    const size_t gruppen = page.find("<section id=\"gruppen\">");
    ASSERT_NE(gruppen, std::string::npos);
    const std::string leer =
        "<p class=\"leer\">Diese Liste enth\xC3\xA4lt keine Eintr\xC3\xA4ge.</p>\n</section>";
    // The offset 6 skips the five characters of "</h2>" and one more; the paragraph must follow at
    // once and close the section.
    EXPECT_EQ(page.substr(page.find("</h2>", gruppen) + 6, leer.size()), leer);
    EXPECT_NE(page.find("@page{size:A4"), std::string::npos);

    request.stand = ExportStand::Definitiv;
    // With the definitive status and no time, the line holds only the status.
    request.time.reset();
    ASSERT_FALSE(ExportDocument(doc, ComputeRankings(doc), request, dir / "x.html"));
    page = Read(dir / "x.html");
    EXPECT_NE(page.find("<p class=\"stand\"><strong class=\"status\">definitiv</strong></p>"),
              std::string::npos);
    EXPECT_EQ(page.find("provisorisch"), std::string::npos);
}

}  // namespace
}  // namespace korvane
