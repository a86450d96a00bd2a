/*
 * Tests that the print pipeline splits ranking lists into sheets correctly and lays out their
 * text: ComputeRankings, then SelectionPages or NodePages, then PrintPages onto a RecordingCanvas.
 * Each test builds a CKVDoc with the test helpers and calls Ready so the scoring passes have run.
 * It then reads the canvas back as recorded lines such as "text R x y text" or "font role". A
 * canvas built with a bottom value is limited to that height, while a default canvas serves as the
 * unlimited reference. Small helpers find lines, read the "Seite n von m" footer and count ranked
 * rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Text.h"
#include "printing/FontMetrics.h"
#include "printing/PageOverflow.h"
#include "printing/PrintJob.h"
#include "printing/RecordingCanvas.h"
#include "printing/SheetText.h"
#include "scoring/DocBuilder.h"
#include "scoring/Ranglisten.h"
#include "scoring/Resultate.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;
using test::Extent;
using test::Extents;
using test::Faults;
using Lines = std::vector<std::string>;

// The printable bottom of an A4 sheet with 5 mm margins, as the PDF files have it.
constexpr int kA4 = -2870;

// Matches whole lines only, so a line with the same text at another position counts as absent.
bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// rfind at position 0 is a starts-with test. Returns an empty string when no line matches, which
// is why callers compare against "" to detect absence.
std::string First(const Lines& lines, const std::string& prefix) {
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) return l;
    return {};
}

// Runs the three scoring passes in this order for every section. Tests call it after adding all
// shooters and before any ComputeRankings.
void Ready(CKVDoc& doc) {
    for (size_t i = 0; i < doc.SektionCount(); ++i) {
        CountKursbestand(doc, doc.SektionAt(i));
        CountWettkampf(doc, doc.SektionAt(i));
        CalcZaehlresultate(doc, doc.SektionAt(i));
    }
}

// A competition as clubs enter it: real-length club, group and shooter names, results of
// 100, shooters without a birth date, youth groups of three and leaders. `schuetzen`
// shooters in groups of four (youth: three) over `sektionen` sections.
void Competition(CKVDoc& doc, int sektionen, int schuetzen) {
    doc.verein =
        "Pistolen- und Gewehrsch\xfctzen D\xfc"
        "bendorf";
    doc.datum = "7. September 2024";
    doc.jahr = 2024;
    doc.county = "1.19.0.06";
    // The four names are cycled with i % 4, and each section gets " i" appended so names stay
    // distinct. For example, section 5 becomes "Schiessgesellschaft Oberwinterthur-Hegi 5".
    const char* vereine[] = {
        "Pistolen- und Gewehrsch\xfctzen D\xfc"
        "bendorf",
        "Schiessgesellschaft Oberwinterthur-Hegi", "SV Au",
        "Feldsch\xfctzengesellschaft Rapperswil-Jona"};
    std::vector<int> ids;
    for (int i = 0; i < sektionen; ++i)
        ids.push_back(AddSektion(doc, std::string(vereine[i % 4]) + " " + std::to_string(i)));
    int gruppe = 0;
    int inGruppe = 0;
    // Shooters go to sections in runs of four via i / 4 % sektionen: shooters 0–3 go to section 0,
    // 4–7 to section 1, wrapping once all sections have had four. In each block of 40, shooters
    // 36–39 are youth, and every 97th shooter (0, 97, 194, …) is a leader even if youth.
    for (int i = 0; i < schuetzen; ++i) {
        const int s = ids[static_cast<size_t>(i / 4 % sektionen)];
        const bool jugend = i % 40 >= 36;
        const int kurs = i % 97 == 0 ? kKursLeiter : jugend ? kKursJugend : 1 + i % 6;
        const int size = jugend ? 3 : 4;
        // A group is opened on the first shooter or when the current one is full. Fullness is
        // judged by the current shooter's size. So i = 39 opens a youth group, and adults 40–42
        // then join it because inGruppe is only 1.
        if (inGruppe == 0 || inGruppe >= size) {
            gruppe = AddGruppe(doc, s, jugend);
            // Only nine name variants exist, so many groups share a name.
            doc.FindGruppe(gruppe)->name = "Jungsch\xfctzen Gruppe Nord " + std::to_string(i % 9);
            inGruppe = 0;
        }
        ++inGruppe;
        // Every 11th shooter keeps a default DateTime, i.e. no birth date. The others are born on
        // 1 January of a year from 2005 to 2016.
        const DateTime birth = i % 11 == 0 ? DateTime{} : DateTime::Date(2005 + i % 12, 1, 1);
        // Every 5th shooter scores 100; the others score 55 to 99.
        const int id =
            AddSchuetze(doc, s, kurs, i % 5 == 0 ? 100 : 55 + i % 45, gruppe, i % 10, birth);
        _schuetze* rec = doc.FindSchuetze(id);
        // Every third shooter gets the long hyphenated names, which are what stress column widths.
        rec->name = i % 3 == 0 ? "Oberholzer-Br\xe4ndli-Zgraggen" : "Wyss";
        rec->vorname = i % 3 == 0 ? "Anna-Katharina" : "Lea";
    }
    Ready(doc);
}

// "Seite n von m" of a sheet.
std::pair<int, int> SheetOf(const Lines& page) {
    // Returns {0, 0} when no line holds the footer. Callers treat that as a failure through their
    // n > 0 checks.
    for (const std::string& line : page) {
        const size_t at = line.find(" Seite ");
        int n = 0;
        int m = 0;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, " Seite %d von %d", &n, &m) == 2)
            return {n, m};
    }
    return {0, 0};
}

// Rows of a sheet: the ranks "n." drawn right-aligned.
int RowsOn(const Lines& page) {
    // A line counts as a row only if it is right-aligned text at x ≤ 92 that parses as an integer
    // directly followed by '.'. So "text R 80 -280 34." counts, while "text R 1370 -430 100" does
    // not, because sscanf returns 3 when no character follows.
    int rows = 0;
    for (const std::string& line : page) {
        int x = 0;
        int y = 0;
        int rank = 0;
        char dot = 0;
        if (std::sscanf(line.c_str(), "text R %d %d %d%c", &x, &y, &rank, &dot) == 4 &&
            dot == '.' && x <= 92)
            ++rows;
    }
    return rows;
}

// Prints every selection code from kErste to kLetzte for 30 sections and 1700 shooters on A4,
// checking each sheet for faults, a footer and continuation titles.
TEST(PrintSheets, ALargeCompetitionWithLongNamesPrintsCleanFullSheets) {
    CKVDoc doc;
    Competition(doc, 30, 1700);
    for (int code = auswahl::kErste; code <= auswahl::kLetzte; ++code) {
        RecordingCanvas canvas(nullptr, kA4);
        PrintPages(doc, ComputeRankings(doc),
                   SelectionPages(doc, ComputeRankings(doc), code, doc.SektionAt(0).id), canvas);
        ASSERT_GT(canvas.PageCount(), 0);
        for (int p = 1; p <= canvas.PageCount(); ++p) {
            const Lines page = canvas.PageLines(p);
            const std::string where = Format("selection %d, sheet %d", code, p);
            // Each fault is reported separately without stopping, so one run lists every bad
            // sheet.
            for (const std::string& fault : Faults(page, kA4))
                ADD_FAILURE() << where << ": " << fault;
            const auto [n, m] = SheetOf(page);
            ASSERT_GT(n, 0) << where;
            // Sheets after the first of a list must repeat the title at y -132 with "
            // (Fortsetzung)" appended.
            if (n > 1) {
                EXPECT_NE(First(page, "text L 0 -132 "), "") << where << ": no title";
                EXPECT_NE(First(page, "text L 0 -132 ").find(" (Fortsetzung)"), std::string::npos)
                    << where;
            }
            // Every sheet of a list is full but its last: none carries a lone row.
            if (n < m) {
                EXPECT_NE(RowsOn(page), 1) << where;
            }
        }
    }
}

// Each case builds n single shooters, or n groups of four for group lists, and prints them on A4
// and on an unlimited canvas. An A4 page count equal to pages.size() and identical lines show that
// A4 forced no extra break.
TEST(PrintSheets, RowsThatFitKeepTheListsOwnPagesOnA4) {
    // n at the page boundaries of each list; their rows fit an A4 sheet.
    struct Case {
        int code;
        int n;
    };
    // 21 rows leave room for the statistics on the first sheet, 15 on the third.
    const Case cases[] = {{auswahl::kEinzel, 21},         {auswahl::kEinzel, 110},
                          {auswahl::kLeiter, 48},         {auswahl::kLeiter, 98},
                          {auswahl::kGruppenEinfach, 35}, {auswahl::kGruppenErweitert, 22},
                          {auswahl::kJugendEinzel, 104}};
    for (const Case& c : cases) {
        CKVDoc doc;
        doc.county = "1.19.0.05";
        const int s = AddSektion(doc, "Au");
        const bool gruppen =
            c.code == auswahl::kGruppenEinfach || c.code == auswahl::kGruppenErweitert;
        for (int i = 0; i < c.n; ++i) {
            // Only group lists get a group per entry; other lists pass group id 0.
            const int g = gruppen ? AddGruppe(doc, s) : 0;
            const int kurs = c.code == auswahl::kLeiter         ? kKursLeiter
                             : c.code == auswahl::kJugendEinzel ? kKursJugend
                                                                : 1;
            // Results run from 90 down to 61 and repeat every 30 entries, so ties appear from the
            // 31st entry on.
            for (int m = 0; m < (gruppen ? 4 : 1); ++m) AddSchuetze(doc, s, kurs, 90 - i % 30, g);
        }
        Ready(doc);
        const auto pages = SelectionPages(doc, ComputeRankings(doc), c.code, 0);
        // The lambda builds and returns the canvas so a4 can be const.
        const RecordingCanvas a4 = [&] {
            RecordingCanvas canvas(nullptr, kA4);
            PrintPages(doc, ComputeRankings(doc), pages, canvas);
            return canvas;
        }();
        RecordingCanvas unlimited;
        PrintPages(doc, ComputeRankings(doc), pages, unlimited);
        EXPECT_EQ(a4.PageCount(), static_cast<int>(pages.size()))
            << "code " << c.code << " n " << c.n;
        EXPECT_EQ(a4.Lines(), unlimited.Lines()) << "code " << c.code << " n " << c.n;
    }
}

// Adds one shooter per section S00 to S33 with results 90 down to 57, then prints the section
// ranking.
TEST(PrintSheets, TotalsThatDoNotFitTakeTheLastRowAlongUnderTheHeadings) {
    // 34 sections fill the first A4 sheet so that the totals do not fit below them.
    CKVDoc doc;
    doc.county = "1.19.0.05";
    for (int k = 0; k < 34; ++k) AddSchuetze(doc, AddSektion(doc, Format("S%02d", k)), 1, 90 - k);
    Ready(doc);
    RecordingCanvas liste(nullptr, kA4);
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kSektionsrangliste, 0), liste);
    // The expectation is 33 rows on sheet one. The 34th row moves to sheet two with the headings
    // at y -200 and the totals at y -400, so the totals never stand without a row above them.
    ASSERT_EQ(liste.PageCount(), 2);
    EXPECT_EQ(RowsOn(liste.PageLines(1)), 33);
    const Lines l2 = liste.PageLines(2);
    EXPECT_EQ(RowsOn(l2), 1);
    EXPECT_TRUE(Has(l2, "text L 100 -200 Sektion"));
    EXPECT_TRUE(Has(l2, "text R 80 -280 34."));
    EXPECT_TRUE(Has(l2, "text L 100 -400 Total"));
}

// With the page bottom at -700, each of the 30 ranks must still appear exactly once across all
// sheets. The " Auszeichnungen" part of the statistics must still be printed somewhere.
TEST(PrintSheets, ATinyPrintableAreaStillPrintsEveryRowOnce) {
    CKVDoc doc;
    doc.county = "1.19.0.05";
    const int s = AddSektion(doc, "Au");
    for (int i = 0; i < 30; ++i) AddSchuetze(doc, s, 1, 90 - i);
    Ready(doc);
    // Room for a few rows; the statistics fit on no sheet and fall off in parts.
    RecordingCanvas canvas(nullptr, -700);
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzel, 0), canvas);
    // Keyed by rank text: a missing rank makes the size fall below 30, and a rank printed twice
    // gets a count of 2.
    std::map<std::string, int> ranks;
    for (const std::string& line : canvas.Lines()) {
        int x = 0;
        int y = 0;
        int rank = 0;
        char dot = 0;
        if (std::sscanf(line.c_str(), "text R %d %d %d%c", &x, &y, &rank, &dot) == 4 &&
            dot == '.' && x <= 92)
            ++ranks[std::to_string(rank)];
    }
    EXPECT_EQ(ranks.size(), 30u);
    for (const auto& [rank, times] : ranks) EXPECT_EQ(times, 1) << rank;
    EXPECT_TRUE(std::any_of(canvas.Lines().begin(), canvas.Lines().end(), [](const std::string& l) {
        return l.find(" Auszeichnungen") != std::string::npos;
    }));
}

TEST(PrintSheets, SectionSheetAndSectionListContinueUnderTheirTitleAndHeadings) {
    CKVDoc doc;
    doc.county = "1.19.0.05";
    std::vector<int> ids;
    for (int i = 0; i < 60; ++i) ids.push_back(AddSektion(doc, Format("Sektion %02d", i)));
    // Section 00 gets 70 shooters scoring 90 down to 51, repeating every 40. Each of the other 59
    // sections gets one shooter at 80.
    for (int i = 0; i < 70; ++i) AddSchuetze(doc, ids[0], 1, 90 - i % 40);
    for (size_t i = 1; i < ids.size(); ++i) AddSchuetze(doc, ids[i], 1, 80);
    Ready(doc);

    RecordingCanvas sheet(nullptr, kA4);
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzelSektion, ids[0]), sheet);
    ASSERT_EQ(sheet.PageCount(), 2);
    const Lines s2 = sheet.PageLines(2);
    EXPECT_TRUE(Has(s2, "text L 0 -132 Sektionsrangliste Sektion 00 (Fortsetzung)"));
    EXPECT_TRUE(Has(s2, "text L 100 -200 Name"));
    // 49 rows fit the first sheet; the other 21 stand on the second.
    EXPECT_EQ(RowsOn(sheet.PageLines(1)), 49);
    EXPECT_EQ(RowsOn(s2), 21);
    // The summary follows the last rows.
    auto summary = [](const Lines& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find(" Kranzauszeichnungen:") != std::string::npos;
        });
    };
    EXPECT_TRUE(summary(s2));
    EXPECT_FALSE(summary(sheet.PageLines(1)));

    RecordingCanvas liste(nullptr, kA4);
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kSektionsrangliste, 0), liste);
    ASSERT_EQ(liste.PageCount(), 2);
    const Lines l2 = liste.PageLines(2);
    EXPECT_TRUE(Has(l2, "text L 0 -132 Rangliste Sektionen (Fortsetzung)"));
    EXPECT_TRUE(Has(l2, "text L 100 -200 Sektion"));
    // The first rank on sheet two is 36, so 35 sections fit sheet one.
    EXPECT_EQ(First(l2, "text R 80 "), "text R 80 -280 36.");
    // The totals count the sections of both sheets.
    EXPECT_NE(First(l2, "text R 1020 "), "");
    // 129 is 70 shooters of section 00 plus 59 single shooters. A total built only from sheet
    // two's rows could not reach it.
    EXPECT_TRUE(std::any_of(l2.begin(), l2.end(), [](const std::string& l) {
        return l.find(" 129") != std::string::npos && l.rfind("text R 1020 ", 0) == 0;
    }));
}

// Five shooters carry the long names: four share one group and the fifth is a leader. Each case
// names one cell and its neighbouring column's left edge.
TEST(PrintSheets, LongTextsTakeASmallerFontThenAreShortenedInTheMiddleBeforeTheNextColumn) {
    CKVDoc doc;
    doc.county = "1.19.0.05";
    const int s = AddSektion(doc, "Feldsch\xfctzengesellschaft Rapperswil-Jona");
    const int g = AddGruppe(doc, s);
    doc.FindGruppe(g)->name = "Jungsch\xfctzen Gruppe Nordost Wangen";
    for (int i = 0; i < 5; ++i) {
        const int kurs = i < 4 ? 1 : static_cast<int>(kKursLeiter);
        const int id = AddSchuetze(doc, s, kurs, 90, i < 4 ? g : 0);
        doc.FindSchuetze(id)->name = "Oberholzer-Br\xe4ndli-Zgraggen";
        doc.FindSchuetze(id)->vorname = "Anna-Katharina";
    }
    Ready(doc);
    const std::string name = "Oberholzer-Brändli-Zgraggen Anna-Katharina";
    const std::string sektion = "Feldschützengesellschaft Rapperswil-Jona";
    struct Case {
        int code;
        int x;          // the cell's left edge
        int y;          // its row
        FontRole font;  // the row's font
        int right;      // where the next column's cells begin
        std::string text;
    };
    // Each case must shrink below the row font but not below Compact and end left of the next
    // column. The text must then be either whole or shortened around an ellipsis.
    const Case cases[] = {
        {auswahl::kEinzel, 100, -430, FontRole::Detail, 710, name},
        {auswahl::kEinzel, 1000, -430, FontRole::Detail, 1570, sektion},
        {auswahl::kLeiter, 100, -430, FontRole::Detail, 600, name},
        {auswahl::kLeiter, 800, -430, FontRole::Detail, 1470, sektion},
        {auswahl::kGruppenEinfach, 100, -430, FontRole::Row, 800, sektion},
        {auswahl::kGruppenEinfach, 800, -430, FontRole::Row, 1300,
         "Jungschützen Gruppe Nordost Wangen"},
        {auswahl::kGruppenErweitert, 850, -480, FontRole::Small, 1375, name},
        {auswahl::kEinzelSektion, 100, -430, FontRole::Detail, 710, name},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        PrintPages(doc, ComputeRankings(doc), SelectionPages(doc, ComputeRankings(doc), c.code, s),
                   canvas);
        const std::vector<Extent> texts = Extents(canvas.PageLines(1));
        // The smaller font stands on the row's baseline, a little lower.
        const auto cell = std::find_if(texts.begin(), texts.end(), [&](const Extent& e) {
            // Matches the cell by its exact left edge and a baseline less than 20 units below the
            // row's y.
            return e.left == c.x && e.y <= c.y && e.y > c.y - 20;
        });
        ASSERT_NE(cell, texts.end()) << c.code << " " << c.x;
        const std::string where = Format("%d %d: %s", c.code, c.x, cell->text.c_str());
        EXPECT_LT(FontHeight(cell->font), FontHeight(c.font)) << where;
        EXPECT_GE(FontHeight(cell->font), FontHeight(FontRole::Compact)) << where;
        EXPECT_LE(cell->right, c.right) << where;
        // Whole, or with its start and its end kept around "…".
        const size_t dots = cell->text.find("\u2026");
        if (dots == std::string::npos) {
            EXPECT_EQ(cell->text, c.text) << where;
        } else {
            EXPECT_GT(dots, 0u) << where;
            // The ellipsis takes three bytes in UTF-8, so dots + 3 < size requires text after it.
            // Together with dots > 0, this keeps both a start and an end.
            EXPECT_LT(dots + 3, cell->text.size()) << where;
            // The last word of the shortened text, taken after its final space, must end the full
            // text, so the kept end is a true suffix.
            EXPECT_TRUE(c.text.ends_with(cell->text.substr(cell->text.rfind(' ') + 1))) << where;
        }
    }
    // The sheet's title is too wide for the title font: the subtitle font holds it.
    RecordingCanvas blatt;
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzelSektion, s), blatt);
    const Lines b = blatt.PageLines(1);
    // The section title is expected at y -200.
    const auto title = std::find(b.begin(), b.end(),
                                 "text L 0 -200 Sektionsrangliste Feldschützengesellschaft "
                                 "Rapperswil-Jona");
    ASSERT_NE(title, b.end());
    // This relies on the font switch being recorded immediately before the title text.
    EXPECT_EQ(*(title - 1), "font subtitle");
}

// Prints one group with results 100, 93, 85 and 72.
TEST(PrintGruppen, ThreeDigitResultsStandRightAlignedInWiderColumns) {
    CKVDoc doc;
    doc.county = "1.19.0.05";
    const int s = AddSektion(doc, "Au");
    const int g = AddGruppe(doc, s);
    for (int p : {100, 93, 85, 72}) AddSchuetze(doc, s, 1, p, g);
    Ready(doc);
    RecordingCanvas canvas;
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kGruppenEinfach, 0), canvas);
    const Lines p = canvas.PageLines(1);
    // Result columns are right-aligned 90 units apart, at 1370, 1460, 1550 and 1640, so the
    // three-digit 100 ends at the same edge as the others.
    EXPECT_TRUE(Has(p, "text R 1370 -430 100"));
    EXPECT_TRUE(Has(p, "text R 1460 -430 93"));
    EXPECT_TRUE(Has(p, "text R 1550 -430 85"));
    EXPECT_TRUE(Has(p, "text R 1640 -430 72"));
    for (const std::string& fault : Faults(p, 0)) ADD_FAILURE() << fault;
}

// Checks that sheets reached through tree nodes take section results from the rankings rather than
// from the document.
TEST(PrintJob, SectionSheetsFromTheTreeUseFreshSectionResults) {
    CKVDoc doc;
    doc.county = "1.19.0.06";
    const int s = AddSektion(doc, "Au");
    for (int i = 0; i < 4; ++i) AddSchuetze(doc, s, 1, 80);
    Ready(doc);
    // Stale stored results, as a list display long ago left them.
    for (NodeCode node : {SektionNode(s), node::kAlleSektionen}) {
        doc.FindSektion(s)->resultat = 0.0;
        doc.FindSektion(s)->wspoints = 1;
        RecordingCanvas canvas;
        const Rankings rankings = ComputeRankings(doc);
        PrintPages(doc, rankings, NodePages(doc, rankings, node), canvas);
        EXPECT_EQ(doc.FindSektion(s)->wspoints, 1) << "printing only reads the document";
        const _sektion& fresh = *rankings.FindSektion(s);
        // 320 is 4 shooters × 80 points, computed fresh in the rankings even though the document
        // holds 1.
        EXPECT_EQ(fresh.wspoints, 320) << "node " << node;
        // The calculation line at (600, -1030) shows wspoints : zaehlresultate = resultat with
        // three decimals.
        const std::string calc = First(canvas.PageLines(1), "text L 600 -1030 ");
        EXPECT_EQ(calc, Format("text L 600 -1030 %d : %d = %.3f", 320, fresh.zaehlresultate,
                               fresh.resultat))
            << "node " << node;
        EXPECT_GT(fresh.resultat, 0.0);
    }
}

TEST(PrintJob, SectionsOfTheSelectionInGermanOrder) {
    CKVDoc doc;
    const int zeta = AddSektion(doc, "Zeta");
    const int beta = AddSektion(doc, "beta");
    const int aesch = AddSektion(doc, "\xc4sch");
    const int aarau = AddSektion(doc, "Aarau");
    const int au = AddSektion(doc, "Au");
    const int au2 = AddSektion(doc, "au");
    const int basel = AddSektion(doc, "Basel");
    std::vector<int> ids;
    for (const _sektion* s : SektionenNachName(doc)) ids.push_back(s->id);
    // In the expected order, letter case only breaks ties: "au" precedes "Au", and "beta" falls
    // between "Basel" and "Zeta" instead of after all capitals.
    EXPECT_EQ(ids, (std::vector<int>{aarau, aesch, au2, au, basel, beta, zeta}));
}

TEST(PrintJob, CompleteListNamesTheSectionsItLeavesWithoutASheet) {
    CKVDoc doc;
    doc.county = "1.19.0.05";
    const int a = AddSektion(doc, "Au");
    const int b = AddSektion(doc, "B\xe4retswil");
    AddSchuetze(doc, a, 1, 80);
    AddSchuetze(doc, b, 1, 70);
    Ready(doc);
    // Setting kursbestand after Ready leaves the section with a shooter but a course count of 0.
    doc.FindSektion(b)->kursbestand = 0;  // never entered
    const auto pages = SelectionPages(doc, ComputeRankings(doc), auswahl::kKomplett, 0);
    RecordingCanvas canvas;
    PrintPages(doc, ComputeRankings(doc), pages, canvas);
    const Lines first = canvas.PageLines(1);
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const std::string& l) {
        // The complete list's first sheet must name that section in a note.
        return l.find("Ohne Sektionsblatt, da Kursbestand 0 trotz Teilnehmern: Bäretswil") !=
               std::string::npos;
    }));
    // Without such a section the list is as before.
    doc.FindSektion(b)->kursbestand = 1;
    RecordingCanvas plain;
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kKomplett, 0), plain);
    for (const std::string& l : plain.PageLines(1))
        EXPECT_EQ(l.find("Ohne Sektionsblatt"), std::string::npos);
}

// Ready is not called: the title depends only on the list kind, the section, the club and the
// date.
TEST(PrintJob, TitleNamesTheListAndTheEvent) {
    CKVDoc doc;
    doc.verein = "Sch\xfctzen Au";
    doc.datum = "7.9.2024";
    doc.jahr = 2024;
    const int s = AddSektion(doc, "B\xe4retswil");
    const int zug = AddSektion(doc, "Zug");
    AddSchuetze(doc, s, 1, 80);
    AddSchuetze(doc, zug, 1, 80);
    EXPECT_EQ(JobTitle(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzel, 0)),
              "Rangliste Einzel \u2013 Schützen Au, 7.9.2024");
    EXPECT_EQ(JobTitle(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzelSektion, s)),
              "Sektionsrangliste Bäretswil \u2013 Schützen Au, 7.9.2024");
    EXPECT_EQ(
        JobTitle(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kSektionenEinzel, 0)),
        "Sektionsranglisten \u2013 Schützen Au, 7.9.2024");
    EXPECT_EQ(JobTitle(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kKomplett, 0)),
              "Komplette Rangliste \u2013 Schützen Au, 7.9.2024");
    doc.verein.clear();
    doc.datum.clear();
    // With club and date cleared, the suffix falls back to "Korvane" followed by the year.
    EXPECT_EQ(JobTitle(doc, SelectionPages(doc, ComputeRankings(doc),
                                           auswahl::kJugendGruppenErweitert, 0)),
              "Rangliste Gruppen Jugendliche erweitert \u2013 Korvane 2024");
}

}  // namespace
}  // namespace korvane
