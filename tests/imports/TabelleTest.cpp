/*
 * Tests how lists become Tabelle rows: CSV text whose encoding and separator are found from the
 * bytes, workbook sheets written here with libxlsxwriter, and ListenDatei, which picks between the
 * two by content. Cells flattens rows to their cell texts and Numbers to the line or sheet row
 * each came from, so both what is kept and where it stood are compared.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "imports/ListenDatei.h"
#include "imports/Tabelle.h"
#include "imports/XlsxTabelle.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Cells(const Tabelle& t) {
    Rows out;
    for (const TabellenZeile& z : t.zeilen) out.push_back(z.zellen);
    return out;
}

std::vector<int> Numbers(const Tabelle& t) {
    std::vector<int> out;
    for (const TabellenZeile& z : t.zeilen) out.push_back(z.nummer);
    return out;
}

// One input with the expected encoding and separator names, the rows kept and the source line of
// each.
struct CsvCase {
    const char* what;
    std::string bytes;
    const char* kodierung;
    const char* trenner;
    Rows rows;
    std::vector<int> numbers;
};

TEST(CsvTabelle, EncodingsSeparatorsQuotesAndEmptyRows) {
    // Numbers count physical lines: a quoted cell spanning a line break pushes the next row to 4,
    // and blank rows or rows of empty cells are dropped while the next row keeps number 5.
    const CsvCase cases[] = {
        {"UTF-8 with BOM, semicolons",
         "\xEF\xBB\xBFName;Vorname\nMüller;Jürg\n",
         "UTF-8",
         "Semikolon",
         {{"Name", "Vorname"}, {"Müller", "Jürg"}},
         {1, 2}},
        {"UTF-8 without BOM, commas",
         "Name,Vorname\r\nMüller,Jürg\r\n",
         "UTF-8",
         "Komma",
         {{"Name", "Vorname"}, {"Müller", "Jürg"}},
         {1, 2}},
        {"Windows-1252, tabs",
         "Name\tVorname\nM\xFCller\tJ\xFCrg\n",
         "Windows-1252",
         "Tabulator",
         {{"Name", "Vorname"}, {"Müller", "Jürg"}},
         {1, 2}},
        {"quoted separator, quote and line break",
         "Name;Bemerkung\n\"Meier; Hans\";\"sagt \"\"hallo\"\"\nund tschüss\"\nZwei;x\n",
         "UTF-8",
         "Semikolon",
         {{"Name", "Bemerkung"}, {"Meier; Hans", "sagt \"hallo\"\nund tschüss"}, {"Zwei", "x"}},
         {1, 2, 4}},
        {"empty rows and rows of empty cells left out, numbers kept",
         "a;b\n\n;\n  ; \r\nc;d",
         "UTF-8",
         "Semikolon",
         {{"a", "b"}, {"c", "d"}},
         {1, 5}},
        {"old Mac line ends", "a;b\rc;d\r", "UTF-8", "Semikolon", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"semicolon wins a tie", "a;b,c\n", "UTF-8", "Semikolon", {{"a", "b,c"}}, {1}},
        {"separators inside quotes of the first line do not count",
         "\"a,b,c\";d\n",
         "UTF-8",
         "Semikolon",
         {{"a,b,c", "d"}},
         {1}},
        {"header only", "Lizenz;Name\n", "UTF-8", "Semikolon", {{"Lizenz", "Name"}}, {1}},
        {"empty file", "", "UTF-8", "Semikolon", {}, {}},
        {"unclosed quote takes the rest", "a;\"b\nc", "UTF-8", "Semikolon", {{"a", "b\nc"}}, {1}},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Tabelle t = LeseCsvTabelle(c.bytes);
        EXPECT_EQ(t.kodierung, c.kodierung);
        EXPECT_EQ(t.trenner, c.trenner);
        EXPECT_EQ(Cells(t), c.rows);
        EXPECT_EQ(Numbers(t), c.numbers);
    }
}

TEST(CsvTabelle, ColumnNames) {
    // Letters count like spreadsheet columns: 26 is AA, 701 is ZZ, the last two-letter name, and
    // 702 the first of three letters.
    EXPECT_EQ(SpaltenName(0), "A");
    EXPECT_EQ(SpaltenName(25), "Z");
    EXPECT_EQ(SpaltenName(26), "AA");
    EXPECT_EQ(SpaltenName(701), "ZZ");
    EXPECT_EQ(SpaltenName(702), "AAA");
}

std::string ReadAll(const std::string& path) {
    // Binary mode stops line-end translation, so the workbook bytes come back as written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A workbook of two sheets as a club writes it: texts, numbers, a date cell, a formula,
// an empty row, and a second sheet with the list.
std::string WriteWorkbook(const std::string& path) {
    // The list sheet leaves row 2 empty and column C empty in its first two rows, so gaps in both
    // directions are read.
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* info = workbook_add_worksheet(wb, "Info");
    worksheet_write_string(info, 0, 0, "Anmeldung Jungschützen", nullptr);
    lxw_worksheet* list = workbook_add_worksheet(wb, "Anmeldungen");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    worksheet_write_string(list, 0, 0, "Lizenz", nullptr);
    worksheet_write_string(list, 0, 1, "Name", nullptr);
    worksheet_write_string(list, 0, 3, "Geburtsdatum", nullptr);
    worksheet_write_number(list, 1, 0, 123456, nullptr);
    worksheet_write_string(list, 1, 1, "Müller", nullptr);
    lxw_datetime born = {2012, 4, 30, 0, 0, 0};
    worksheet_write_datetime(list, 1, 3, &born, date);
    worksheet_write_number(list, 3, 0, 2.5, nullptr);
    // The formula is given a stored result of 0, which the reader is expected to return instead of
    // the formula text.
    worksheet_write_formula_num(list, 3, 1, "=\"Sch\"&\"ütz\"", nullptr, 0);
    worksheet_write_boolean(list, 3, 2, 1, nullptr);
    workbook_close(wb);
    return ReadAll(path);
}

TEST(XlsxTabelle, ReadsTheChosenSheetWithTextsNumbersAndDates) {
    test::TempDir dir;
    const std::string bytes = WriteWorkbook(dir / "liste.xlsx");
    XlsxMappe mappe;
    std::string fehler;
    ASSERT_TRUE(mappe.Oeffnen(bytes, fehler)) << fehler;
    EXPECT_EQ(mappe.Blaetter(), (std::vector<std::string>{"Info", "Anmeldungen"}));

    Tabelle t;
    ASSERT_TRUE(mappe.LeseBlatt(1, t, fehler)) << fehler;
    EXPECT_EQ(t.kodierung, "UTF-8");
    // The date is the day number Excel stores; a formula gives the value stored with it.
    EXPECT_EQ(Cells(t), (Rows{{"Lizenz", "Name", "", "Geburtsdatum"},
                              {"123456", "Müller", "", "41029"},
                              {"2.5", "0", "1"}}));
    EXPECT_EQ(Numbers(t), (std::vector<int>{1, 2, 4}));

    ASSERT_TRUE(mappe.LeseBlatt(0, t, fehler));
    EXPECT_EQ(Cells(t), (Rows{{"Anmeldung Jungschützen"}}));
    // Only sheet indexes 0 and 1 exist.
    EXPECT_FALSE(mappe.LeseBlatt(2, t, fehler));
}

TEST(XlsxTabelle, RefusesWhatIsNoWorkbook) {
    // Empty bytes, a short broken byte string and CSV text are each refused with the same message,
    // and no sheet names are left.
    for (const std::string& bytes :
         {std::string(), std::string("PK\x03\x04 broken", 11), std::string("Lizenz;Name\n")}) {
        XlsxMappe mappe;
        std::string fehler;
        EXPECT_FALSE(mappe.Oeffnen(bytes, fehler));
        EXPECT_EQ(fehler, "Die Datei ist keine Excel-Arbeitsmappe (XLSX).");
        EXPECT_TRUE(mappe.Blaetter().empty());
    }
}

TEST(ListenDatei, TellsWorkbookFromCsvByContentNotName) {
    test::TempDir dir;
    WriteWorkbook(dir / "liste.csv");
    { std::ofstream(dir / "liste.xlsx") << "Lizenz;Name\n1;Meier\n"; }
    // The braces above close the stream, so the CSV bytes are on disk before Oeffnen reads them.
    ListenDatei mappe, csv, fehlt;
    std::string fehler;
    ASSERT_TRUE(mappe.Oeffnen(dir / "liste.csv", fehler)) << fehler;
    EXPECT_TRUE(mappe.IstMappe());
    EXPECT_EQ(mappe.Blaetter().size(), 2u);
    // The list is taken from the first sheet with headings, not from the notes before it.
    EXPECT_EQ(mappe.ListenBlatt(), 1u);
    ASSERT_TRUE(csv.Oeffnen(dir / "liste.xlsx", fehler)) << fehler;
    EXPECT_FALSE(csv.IstMappe());
    // A CSV has a single table, read as sheet 0.
    EXPECT_EQ(csv.ListenBlatt(), 0u);
    Tabelle t;
    ASSERT_TRUE(csv.Lese(0, t, fehler));
    EXPECT_EQ(Cells(t), (Rows{{"Lizenz", "Name"}, {"1", "Meier"}}));
    // A missing file fails with a message that names it.
    EXPECT_FALSE(fehlt.Oeffnen(dir / "fehlt.csv", fehler));
    EXPECT_NE(fehler.find("fehlt.csv"), std::string::npos);
}

}  // namespace
}  // namespace korvane
