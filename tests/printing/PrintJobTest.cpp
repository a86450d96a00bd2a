/*
 * Checks the print job end to end by recording draw calls. Fixtures build a document with
 * SetEvent, sections and shooters, and Ready stores the section figures. SelectionPages or
 * NodePages turn rankings into a list of pages, PrintPages draws them onto a RecordingCanvas, and
 * each recorded call becomes a string such as "text L x y words", "font role", "rule y" or "line
 * ...". The tests cover the header, the section ranking and section sheets, the individual, youth,
 * leader and group lists, and the statistics block. They also cover page counts at their limits
 * and the move onto further sheets when the canvas has a printable bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Text.h"
#include "printing/FontMetrics.h"
#include "printing/PageOverflow.h"
#include "printing/PrintJob.h"
#include "printing/RecordingCanvas.h"
#include "scoring/DocBuilder.h"
#include "scoring/Ranglisten.h"
#include "scoring/Resultate.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;
using Lines = std::vector<std::string>;

// Event data of every fixture.
void SetEvent(CKVDoc& doc) {
    doc.verein = "Sch\xfctzen Au";  // record bytes: "Schützen Au"
    doc.datum = "7.9.2024";
    doc.jahr = 2024;
    doc.county = "1.19.0.05";
}

// The stored section figures as the dialogs leave them, then the six rankings.
void Ready(CKVDoc& doc) {
    // Computes each section's stored figures. Fixtures call it after adding shooters and before
    // ranking, because the section lists print these stored values.
    for (size_t i = 0; i < doc.SektionCount(); ++i) {
        CountKursbestand(doc, doc.SektionAt(i));
        CountWettkampf(doc, doc.SektionAt(i));
        CalcZaehlresultate(doc, doc.SektionAt(i));
    }
}

// `n` course-1 shooters of one section, 100 points down, sorted.
CKVDoc& Individuals(CKVDoc& doc, int n, int kurs = 1) {
    SetEvent(doc);
    const int s = AddSektion(doc, "Au");
    // Points are 100 - i % 50: from 100 down to 51, then from 100 again at the 51st shooter.
    for (int i = 0; i < n; ++i) AddSchuetze(doc, s, kurs, 100 - i % 50);
    Ready(doc);
    return doc;
}

RecordingCanvas Print(const CKVDoc& doc, const Rankings& rankings,
                      const std::vector<PrintPage>& pages, int bottom = 0) {
    // A bottom of 0 means no printable bottom, so nothing moves to a further sheet.
    RecordingCanvas canvas(nullptr, bottom);
    PrintPages(doc, rankings, pages, canvas);
    return canvas;
}

RecordingCanvas Print(const CKVDoc& doc, const std::vector<PrintPage>& pages, int bottom = 0) {
    // Computes the rankings from the document when the caller passes none.
    return Print(doc, ComputeRankings(doc), pages, bottom);
}

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The first line that starts with the prefix, or "".
std::string First(const Lines& lines, const std::string& prefix) {
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) return l;
    return {};
}

TEST(PrintHeader, DistrictYearSheetSectionAndDateInTheSmallFont) {
    CKVDoc doc;
    SetEvent(doc);
    RecordingCanvas canvas;
    PrintHeader(canvas, doc);
    // The header draws the district line and the year at -50, with the sheet number centred at
    // 975, then the organiser and the date at -95.
    EXPECT_EQ(canvas.Lines(),
              (Lines{"page 1", "font small", "text L 0 -50 Bezirksschützenverband Brovan/Selmig",
                     "text R 1950 -50 Korvane 2024", "text C 975 -50 Seite 1 von 1",
                     "text L 0 -95 Durchführende Sektion: Schützen Au", "text R 1950 -95 7.9.2024",
                     "font small"}));
    doc.county = "9.9";
    RecordingCanvas unknown;
    PrintHeader(unknown, doc);
    // An unknown county code leaves the district name empty after its label.
    EXPECT_EQ(unknown.Lines()[2], "text L 0 -50 Bezirksschützenverband ");
}

TEST(PrintHeader, SheetOfItsListAndThePrintTime) {
    CKVDoc doc;
    SetEvent(doc);
    Sheet sheet;
    sheet.number = 2;
    sheet.count = 12;
    RecordingCanvas canvas;
    // With a sheet and a print time, the centre gives way to two texts either side of 975: the
    // sheet number right-aligned at 940 and the time stamp from 1010.
    PrintHeader(canvas, doc, sheet, DateTime::Make(2026, 12, 13, 14, 5, 9));
    const Lines lines = canvas.PageLines(1);
    EXPECT_TRUE(Has(lines, "text R 940 -50 Seite 2 von 12"));
    // The seconds of the print time are not shown.
    EXPECT_TRUE(Has(lines, "text L 1010 -50 Stand: 13.12.2026 14:05"));
}

TEST(PrintHeader, LongOrganiserAndDateAreFittedBesideEachOther) {
    CKVDoc doc;
    SetEvent(doc);
    doc.verein = std::string(60, 'W');
    // Both texts are far too long for the line they share.
    doc.datum = "Samstag, 7. September 2024 und Sonntag, 8. September 2024, ganztags";
    RecordingCanvas canvas;
    PrintHeader(canvas, doc);
    // The organiser takes the compact font, on the header's baseline, and is shortened in
    // the middle.
    const std::string verein = First(canvas.Lines(), "text L 0 -99 ");
    // The date keeps the small font and is cut at its end.
    const std::string datum = First(canvas.Lines(), "text R 1950 -95 ");
    ASSERT_NE(verein, "");
    ASSERT_NE(datum, "");
    EXPECT_NE(verein.find("Durchführende Sektion: "), std::string::npos);
    EXPECT_NE(verein.find("\u2026"), std::string::npos);
    // The end of the organiser survives, so the cut lies in its middle.
    EXPECT_EQ(verein.substr(verein.size() - 3), "WWW");
    EXPECT_EQ(datum.substr(datum.size() - 3), "\u2026");
    // substr(13) drops the 13 characters of "text L 0 -99 " and substr(16) those of "text R 1950
    // -95 ". The organiser starts at 0, so its width is its right edge, and the right-aligned date
    // starts at 1950 minus its width.
    const int vereinRight = MeasureText(FontRole::Compact, verein.substr(13));
    const int datumLeft = 1950 - MeasureText(FontRole::Small, datum.substr(16));
    EXPECT_LT(vereinRight, datumLeft);
}

TEST(PrintSektionen, RankedListWithTotalsAndRate) {
    CKVDoc doc;
    SetEvent(doc);
    const int a = AddSektion(doc, "Au");
    const int b = AddSektion(doc, "B\xe4retswil");
    const int c = AddSektion(doc, "Leer");
    // Au has 10 course shooters, 8 with 80 and 2 with 0; Bäretswil has 12, 9 of them with 90.
    for (int i = 0; i < 10; ++i) AddSchuetze(doc, a, 1, i < 8 ? 80 : 0);
    for (int i = 0; i < 12; ++i) AddSchuetze(doc, b, 1, i < 9 ? 90 : 0);
    (void)c;
    Ready(doc);
    const Lines lines =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kSektionsrangliste, 0))
            .PageLines(1);
    // Bäretswil ranks first on its higher result. Rows are 70 apart from -430, Total sits 120
    // below the last row, and the rate 70 below that: 17 participants of 22 is 77.27 %.
    const Lines expected{"font title",
                         "text L 0 -200 Rangliste Sektionen",
                         "rule -350",
                         "font small",
                         "text L 100 -350 Sektion",
                         "text C 1000 -350 Kursbestand",
                         "text C 1250 -350 Teilnehmer",
                         "text C 1500 -350 Zählresultate",
                         "text R 1900 -350 Punkte",
                         "font row",
                         "text R 80 -430 1.",
                         "text L 100 -430 Bäretswil",
                         "text R 1020 -430 12",
                         "text R 1270 -430 9",
                         "text R 1520 -430 4",
                         "text R 1900 -430 92.250",
                         "text R 80 -500 2.",
                         "text L 100 -500 Au",
                         "text R 1020 -500 10",
                         "text R 1270 -500 8",
                         "text R 1520 -500 4",
                         "text R 1900 -500 81.600",
                         "text L 100 -620 Total",
                         "text R 1020 -620 22",
                         "text R 1270 -620 17",
                         "text L 100 -690 Teilnehmerquote: 77.27 %",
                         "font small"};
    const Lines body(lines.begin() + 7, lines.end());  // after the header
    EXPECT_EQ(body, expected);
}

TEST(PrintSektionen, PlainListShowsEverySectionWithoutRanksAndTotals) {
    CKVDoc doc;
    SetEvent(doc);
    AddSektion(doc, "Au");
    AddSektion(doc, "Leer");
    const Lines lines =
        Print(doc, NodePages(doc, ComputeRankings(doc), node::kSektionen)).PageLines(1);
    EXPECT_TRUE(Has(lines, "text L 0 -200 Sektionen"));
    EXPECT_TRUE(Has(lines, "text L 20 -350 Sektion"));
    EXPECT_TRUE(Has(lines, "text L 20 -430 Au"));
    EXPECT_TRUE(Has(lines, "text L 20 -500 Leer"));
    // No rank column, no points column and no total line.
    EXPECT_EQ(First(lines, "text R 80"), "");
    EXPECT_EQ(First(lines, "text R 1900"), "");
    EXPECT_EQ(First(lines, "text L 20 -620"), "");
}

TEST(PrintSektionen, RateWithoutCourseParticipantsIsZero) {
    CKVDoc doc;
    SetEvent(doc);
    AddSektion(doc, "Au");
    Ready(doc);
    // No shooter at all, so the rate line at -550 reads 0.00 %.
    const Lines lines =
        Print(doc, NodePages(doc, ComputeRankings(doc), node::kSektionsrangliste)).PageLines(1);
    EXPECT_TRUE(Has(lines, "text L 100 -550 Teilnehmerquote: 0.00 %"));
}

TEST(PrintSektionsblatt, RowsWithOverallRanksAndTheSummary) {
    CKVDoc doc;
    SetEvent(doc);
    const int other = AddSektion(doc, "Andere");
    const int s = AddSektion(doc, "Au");
    const int g = AddGruppe(doc, s);
    doc.FindGruppe(g)->name = "Adler";
    // The other section's 99 ranks first overall, so Au's best row shows rank 2: the sheet carries
    // overall ranks.
    AddSchuetze(doc, other, 1, 99);
    // The only row with a group, a sixth argument of 3 and a birth year.
    AddSchuetze(doc, s, 1, 90, g, 3, DateTime::Date(2009, 5, 1));
    for (int p : {85, 80, 70, 60}) AddSchuetze(doc, s, 2, p);
    AddSchuetze(doc, s, kKursJugend, 95);  // youth: not on the sheet
    Ready(doc);
    // Printing must leave the document's modified flag as it was.
    const bool modified = doc.IsModified();
    const Lines lines =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzelSektion, s))
            .PageLines(1);
    EXPECT_EQ(doc.IsModified(), modified);
    // The name cell is empty because no name was set.
    const Lines firstRow{"text R 80 -430 2.",   "text L 100 -430  ",     "text C 750 -430 2009",
                         "text C 900 -430 1",   "text C 1050 -430 90",   "text C 1200 -430 3",
                         "text C 1350 -430 KA", "text L 1500 -430 Adler"};
    auto at = std::find(lines.begin(), lines.end(), firstRow[0]);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(Lines(at, at + 8), firstRow);
    EXPECT_TRUE(Has(lines, "text L 0 -200 Sektionsrangliste Au"));
    EXPECT_EQ(First(lines, "text C 750 -480"), "");   // no birth date: no year
    EXPECT_EQ(First(lines, "text C 1200 -480"), "");  // no tie-break shot
    // Five rows, then the summary 100 further down.
    EXPECT_TRUE(Has(lines, "text L 100 -780 Kursbestand:"));
    // The five course shooters make up the Kursbestand; the youth is left out.
    EXPECT_TRUE(Has(lines, "text L 600 -780 5"));
    EXPECT_TRUE(Has(lines, "text L 100 -830 Teilnehmer Wettschiessen:"));
    EXPECT_TRUE(Has(lines, "text L 100 -880 Zählresultate:"));
    // Four counting results out of five shooters.
    EXPECT_TRUE(Has(lines, "text L 600 -880 4"));
    EXPECT_TRUE(Has(lines, "text L 100 -930 Sektionsresultat:"));
    // The sum of the counting results divided by their count.
    EXPECT_TRUE(Has(lines, "text L 600 -930 326.200 : 4 = 81.550"));
    EXPECT_TRUE(Has(lines, "text L 100 -980 Kranzauszeichnungen:"));
    // 90, 85 and 80 reach the limit of 75 for courses 1 and 2; 70 and 60 do not.
    EXPECT_TRUE(Has(lines, "text L 600 -980 3"));
}

TEST(PrintSektionsblatt, QuarnholtShowsThePointsAndAnIntegerDividend) {
    CKVDoc doc;
    SetEvent(doc);
    // With this county code, the summary also shows the stored oppoints and fspoints and an
    // integer dividend.
    doc.county = "1.19.0.06";
    const int s = AddSektion(doc, "Au");
    for (int i = 0; i < 7; ++i) AddSchuetze(doc, s, 1, 80);
    doc.FindSektion(s)->oppoints = 120;
    doc.FindSektion(s)->fspoints = 95;
    Ready(doc);
    const Lines lines =
        Print(doc, NodePages(doc, ComputeRankings(doc), SektionNode(s))).PageLines(1);
    // Seven rows 50 apart from -430, then 100 down to the summary and 150 further to the first
    // points line.
    const int y = -430 - 7 * 50 - 100 - 150;
    EXPECT_TRUE(Has(lines, "text L 100 " + std::to_string(y) + " Oblig. Bundesprogramm:"));
    EXPECT_TRUE(Has(lines, "text L 100 " + std::to_string(y - 100) + " Wettschiessen:"));
    const Rankings rankings = ComputeRankings(doc);
    const _sektion& sektion = *rankings.FindSektion(s);
    // The dividend is the integer 120 + 95 + wspoints, divided by the counting results into the
    // section result with three decimals. All values are read back from the rankings' copy of the
    // section.
    EXPECT_TRUE(Has(lines, "text L 600 " + std::to_string(y - 150) + " " +
                               Format("%d : %d = %.3f", 120 + 95 + sektion.wspoints,
                                      sektion.zaehlresultate, sektion.resultat)))
        << First(lines, "text L 600 " + std::to_string(y - 150));
}

TEST(PrintSektionsblatt, UnknownSectionDrawsNothingBelowTheHeader) {
    CKVDoc doc;
    SetEvent(doc);
    const RecordingCanvas canvas =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzelSektion, 0));
    // Section id 0 matches no section, yet one sheet still prints.
    EXPECT_EQ(canvas.PageCount(), 1);
    // The header, and the line that says there is nothing to list.
    EXPECT_EQ(canvas.PageLines(1).size(), 10u);
    EXPECT_TRUE(Has(canvas.PageLines(1), "text L 100 -430 Keine Einträge in dieser Liste."));
}

struct PageCase {
    // Selection code of the list.
    int code;
    // Length of the ranking order that feeds the list.
    int n;
    // Expected page count.
    int pages;
};

TEST(PrintJob, PageCountsAtTheBoundaries) {
    // n: individuals (4, 11, 1), groups (3, 8, 9, 10) or leaders (7) of the list.
    const PageCase cases[] = {
        {auswahl::kEinzel, 0, 1},
        {auswahl::kEinzel, 45, 1},
        {auswahl::kEinzel, 46, 2},
        {auswahl::kEinzel, 95, 2},
        {auswahl::kEinzel, 96, 3},
        {auswahl::kJugendEinzel, 5, 1},
        {auswahl::kJugendEinzel, 45, 1},
        {auswahl::kJugendEinzel, 46, 2},
        {auswahl::kLeiter, 47, 1},
        {auswahl::kLeiter, 48, 2},
        {auswahl::kLeiter, 97, 2},
        {auswahl::kLeiter, 98, 3},
        {auswahl::kGruppenEinfach, 35, 1},
        {auswahl::kGruppenEinfach, 36, 2},
        {auswahl::kGruppenEinfach, 73, 2},
        {auswahl::kGruppenEinfach, 74, 3},
        {auswahl::kGruppenErweitert, 10, 1},
        {auswahl::kGruppenErweitert, 11, 2},
        {auswahl::kGruppenErweitert, 21, 2},
        {auswahl::kGruppenErweitert, 22, 3},
        {auswahl::kJugendGruppenErweitert, 13, 1},
        {auswahl::kJugendGruppenErweitert, 14, 2},
        {auswahl::kJugendGruppenErweitert, 28, 2},
        {auswahl::kJugendGruppenErweitert, 29, 3},
        {auswahl::kJugendGruppenEinfach, 36, 2},
        {auswahl::kSektionsrangliste, 0, 1},
    };
    // Capacities read from the cases: the individual and youth lists hold 45 on the first sheet
    // and 50 on each further one; leaders 47, then 50; simple groups 35, then 38; extended groups
    // 10, then 11; youth extended groups 13, then 15. An empty list still makes one sheet.
    for (const PageCase& c : cases) {
        // An empty document: only the sizes of the ranking orders decide the page count here.
        const CKVDoc doc;
        Rankings rankings;
        std::vector<int> order(static_cast<size_t>(c.n), 0);
        switch (c.code) {
            case auswahl::kEinzel:
                rankings.orders.einzel = order;
                break;
            case auswahl::kJugendEinzel:
                rankings.orders.einzelJugend = order;
                break;
            case auswahl::kLeiter:
                rankings.orders.leiter = order;
                break;
            case auswahl::kJugendGruppenEinfach:
            case auswahl::kJugendGruppenErweitert:
                rankings.orders.gruppenJugend = order;
                break;
            // Simple and extended groups and the section ranking read the group order.
            default:
                rankings.orders.gruppen = order;
        }
        const auto pages = SelectionPages(doc, rankings, c.code, 0);
        EXPECT_EQ(static_cast<int>(pages.size()), c.pages) << "code " << c.code << " n " << c.n;
        // Each page knows its own number and the page count of its list.
        for (size_t p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages[p].context, (PageContext{static_cast<int>(p) + 1, c.pages}));
    }
}

TEST(PrintJob, EveryListCountsTheSheetsThatCarryRows) {
    // The complete list and the shown lists count as the single lists: no count promises
    // a sheet without rows.
    EXPECT_EQ(EinzelSeiten(45), 1);
    EXPECT_EQ(EinzelSeiten(95), 2);
    EXPECT_EQ(GruppenEinfachSeiten(73), 2);
    EXPECT_EQ(LeiterSeiten(46), 1);
    EXPECT_EQ(LeiterSeiten(97), 2);
}

TEST(PrintJob, CompleteSequence) {
    CKVDoc doc;
    SetEvent(doc);
    const int a = AddSektion(doc, "A");
    const int leer = AddSektion(doc, "Leer");
    const int b = AddSektion(doc, "B");
    // 74 shooters split 37 each between A and B, so the individual list needs two pages, with 45
    // and 29 rows.
    for (int i = 0; i < 74; ++i) AddSchuetze(doc, i % 2 ? a : b, 1, 80);
    AddSchuetze(doc, a, kKursLeiter, 80);
    Ready(doc);
    // Section ranking, groups, individuals, then one sheet per section with shooters, and the
    // leaders last. The group list gets one page even without groups.
    const auto pages = SelectionPages(doc, ComputeRankings(doc), auswahl::kKomplett, 0);
    std::vector<std::pair<PrintLayout, int>> seq;
    for (const PrintPage& p : pages)
        seq.emplace_back(p.layout,
                         p.layout == PrintLayout::Sektionsblatt ? p.sektionId : p.context.page);
    using L = PrintLayout;
    EXPECT_EQ(seq, (std::vector<std::pair<PrintLayout, int>>{{L::Sektionsrangliste, 1},
                                                             {L::Gruppen, 1},
                                                             {L::Einzel, 1},
                                                             {L::Einzel, 2},
                                                             {L::Sektionsblatt, a},
                                                             {L::Sektionsblatt, b},
                                                             {L::Leiter, 1}}));
    (void)leer;
    // On A4 the statistics do not fit below the second sheet's 29 rows: a third sheet
    // holds them.
    const RecordingCanvas canvas = Print(doc, pages, -2870);
    // Seven pages become eight sheets. Page 5 holds the moved statistics, after the sections, the
    // groups and the two individual sheets.
    EXPECT_EQ(canvas.PageCount(), 8);
    const Lines third = canvas.PageLines(5);
    // No rank cells on that sheet.
    EXPECT_EQ(First(third, "text R 80 "), "");
    EXPECT_TRUE(Has(third, "text L 0 -200 Statistik"));
    // Without sections code 5 has no pages and code 6 the header alone.
    const CKVDoc ohneSektionen;
    EXPECT_TRUE(
        SelectionPages(ohneSektionen, ComputeRankings(ohneSektionen), auswahl::kSektionenEinzel, 0)
            .empty());
    EXPECT_EQ(
        SelectionPages(ohneSektionen, ComputeRankings(ohneSektionen), auswahl::kEinzelSektion, 0)
            .size(),
        1u);
    // Code 5 leaves out the section without shooters: its sheet would carry no row.
    const auto fuenf = SelectionPages(doc, ComputeRankings(doc), auswahl::kSektionenEinzel, 0);
    ASSERT_EQ(fuenf.size(), 2u);
    EXPECT_EQ(fuenf[0].sektionId, a);
    EXPECT_EQ(fuenf[1].sektionId, b);
}

TEST(PrintEinzel, RowsSplitOverPagesAndStatisticsOnTheLast) {
    CKVDoc doc;
    // 120 shooters give 45 + 50 + 25 rows over three pages.
    Individuals(doc, 120);
    const RecordingCanvas canvas =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzel, 0));
    ASSERT_EQ(canvas.PageCount(), 3);
    const Lines p1 = canvas.PageLines(1);
    EXPECT_TRUE(Has(p1, "text L 0 -200 Rangliste Einzel"));
    EXPECT_TRUE(Has(p1, "rule -350"));
    // -430 + 44 × 50 = -2630 for rank 45.
    EXPECT_TRUE(Has(p1, "text R 80 -2630 45."));
    EXPECT_EQ(First(p1, "text L 0 -"), "text L 0 -50 Bezirksschützenverband Brovan/Selmig");
    const Lines p2 = canvas.PageLines(2);
    // Further sheets put the column rule at -200 and the rows from -280, without the list title.
    EXPECT_TRUE(Has(p2, "rule -200"));
    EXPECT_EQ(First(p2, "text R 80 "), "text R 80 -280 46.");
    EXPECT_FALSE(Has(p2, "text L 0 -200 Rangliste Einzel"));
    // Rank 96 opens the third sheet. Its 25 rows end at -1480; one step more and 200 further gives
    // -1730 for the statistics.
    const Lines p3 = canvas.PageLines(3);
    EXPECT_EQ(First(p3, "text R 80 "), "text R 80 -280 96.");
    // 25 rows, then 200 further down the statistics.
    EXPECT_TRUE(Has(p3, "text L 0 -1730 Statistik"));
    // No text at x 0 whose y starts with -1 on the first sheet: the statistics stay on the last
    // sheet.
    EXPECT_EQ(First(p1, "text L 0 -1"), "");
}

TEST(PrintEinzel, ColumnsOfTheNormalAndTheYouthList) {
    CKVDoc doc;
    SetEvent(doc);
    const int s = AddSektion(doc, "Au");
    AddSchuetze(doc, s, 1, 0);  // threshold 0: an award with 0 points
    // A youth with a sixth argument of 4 and a birth year, both shown only in the youth list.
    AddSchuetze(doc, s, kKursJugend, 70, 0, 4, DateTime::Date(2012, 1, 1));
    AddSchuetze(doc, 99, kKursJugend, 60);  // a section that does not exist
    doc.kranzkurs1 = 0;
    Ready(doc);
    const Lines normal =
        Print(doc, NodePages(doc, ComputeRankings(doc), node::kEinzelrangliste)).PageLines(1);
    // No birth date: no year.
    const Lines expectedNormal{"text R 80 -430 1.",   "text L 100 -430  ",  "text C 900 -430 1",
                               "text L 1000 -430 Au", "text C 1600 -430 0", "text C 1900 -430 KA"};
    auto at = std::find(normal.begin(), normal.end(), expectedNormal[0]);
    ASSERT_NE(at, normal.end());
    EXPECT_EQ(Lines(at, at + 6), expectedNormal);
    // Normal list headings: Kurs at 900 and KA at 1900.
    EXPECT_TRUE(Has(normal, "text C 900 -350 Kurs"));
    EXPECT_TRUE(Has(normal, "text C 1900 -350 KA"));

    const Lines youth =
        Print(doc, NodePages(doc, ComputeRankings(doc), node::kEinzelranglisteJugend)).PageLines(1);
    EXPECT_TRUE(Has(youth, "text L 0 -200 Rangliste Einzel Jugendliche"));
    // The youth list moves Sektion to 900 and drops the course and KA columns.
    EXPECT_TRUE(Has(youth, "text L 900 -350 Sektion"));
    EXPECT_FALSE(Has(youth, "text C 900 -350 Kurs"));
    EXPECT_FALSE(Has(youth, "text C 1900 -350 KA"));
    EXPECT_TRUE(Has(youth, "text L 900 -430 Au"));
    EXPECT_TRUE(Has(youth, "text C 750 -430 2012"));
    // The sixth argument's 4 is printed at 1750.
    EXPECT_TRUE(Has(youth, "text C 1750 -430 4"));
    EXPECT_EQ(First(youth, "text L 900 -480"), "");  // missing section: no cell
    EXPECT_EQ(First(youth, "text L 0 -"), "text L 0 -50 Bezirksschützenverband Brovan/Selmig");
    // Two youth rows and no statistics block below them.
    EXPECT_FALSE(Has(youth, "text L 0 -730 Statistik"));
}

TEST(PrintStatistik, BlockTextsPositionsAndPercentages) {
    CKVDoc doc;
    SetEvent(doc);
    const int s = AddSektion(doc, "Au");
    // Participants are three in course 1 and one in course 2, so percentages are of 4.
    AddSchuetze(doc, s, 1, 90, 0, 0, {}, true);
    AddSchuetze(doc, s, 1, 80);
    AddSchuetze(doc, s, 1, 10);
    AddSchuetze(doc, s, 2, 10);
    AddSchuetze(doc, s, kKursLeiter, 99);
    Ready(doc);
    const Lines p =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzel, 0)).PageLines(1);
    // Four rows from -430, 200 further: the block starts at -830.
    const int y = -830;
    // Builds a recorded text line from alignment, x, y and text.
    auto line = [](const char* a, int x, int y, const std::string& t) {
        return std::string("text ") + a + " " + std::to_string(x) + " " + std::to_string(y) + " " +
               t;
    };
    EXPECT_TRUE(Has(p, line("L", 0, y, "Statistik")));
    EXPECT_TRUE(Has(p, line("L", 50, y - 150, "Teilnehmer")));
    EXPECT_TRUE(Has(p, line("R", 1050, y - 150, "Männlich")));
    EXPECT_TRUE(Has(p, "rule " + std::to_string(y - 150)));
    // Course rows start 80 below the heading line at y - 150.
    const int row1 = y - 230;
    // 3 of 4 is 75.00 %, 2 of 4 is 50.00 % and 1 of 4 is 25.00 %: every column shares the 4
    // participants.
    const Lines r1{line("L", 50, row1, "1. Kurs"),   line("R", 550, row1, "3"),
                   line("R", 750, row1, "75.00 %"),  line("R", 1050, row1, "2"),
                   line("R", 1250, row1, "50.00 %"), line("R", 1550, row1, "1"),
                   line("R", 1750, row1, "25.00 %")};
    auto at = std::find(p.begin(), p.end(), r1[0]);
    ASSERT_NE(at, p.end());
    EXPECT_EQ(Lines(at, at + 7), r1);
    // Course rows are 50 apart, so course 6 is 250 below course 1, and Total is 75 below course 6.
    EXPECT_TRUE(Has(p, line("L", 50, row1 - 250, "6. Kurs")));
    EXPECT_TRUE(Has(p, line("R", 750, row1 - 250, "0.00 %")));
    EXPECT_TRUE(Has(p, line("L", 50, row1 - 325, "Total")));
    EXPECT_TRUE(Has(p, line("R", 750, row1 - 325, "100.00 %")));
    // The award block starts 150 below Total.
    const int aw = row1 - 475;
    EXPECT_TRUE(Has(p, line("L", 50, aw, "Auszeichnungen")));
    // Course 1 awards 90 and 80 out of its 3 participants: 66.67 %.
    EXPECT_TRUE(Has(p, line("R", 750, aw - 80, "66.67 %")));
    EXPECT_TRUE(Has(p, line("R", 1250, aw - 80, "33.33 %")));
    // A Total 1110 below the heading counts 2, which is 50.00 % of the 4 participants.
    EXPECT_TRUE(Has(p, line("L", 50, y - 1110, "Total")));
    EXPECT_TRUE(Has(p, line("R", 550, y - 1110, "2")));
    EXPECT_TRUE(Has(p, line("R", 750, y - 1110, "50.00 %")));
}

TEST(PrintStatistik, NoParticipantsDividesByOne) {
    CKVDoc doc;
    SetEvent(doc);
    Ready(doc);
    const Lines p =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzel, 0)).PageLines(1);
    // No rows: the block starts at the heading position.
    EXPECT_TRUE(Has(p, "text L 0 -350 Statistik"));
    // Offsets 555 and 1110 below the heading at -350, as in the full block.
    EXPECT_TRUE(Has(p, "text R 750 -" + std::to_string(350 + 555) + " 100.00 %"));
    EXPECT_TRUE(Has(p, "text R 750 -" + std::to_string(350 + 1110) + " 0.00 %"));
    EXPECT_FALSE(Has(p, "rule -350 "));
}

TEST(PrintGruppen, SimpleAndExtendedFormsWithMembersInRankingOrder) {
    CKVDoc doc;
    SetEvent(doc);
    const int s = AddSektion(doc, "Au");
    const int g = AddGruppe(doc, s);
    doc.FindGruppe(g)->name = "Adler";
    // Added out of points order: 70, 95, 80, 90.
    for (int p : {70, 95, 80, 90}) AddSchuetze(doc, s, 1, p, g);
    Ready(doc);
    const Lines simple =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kGruppenEinfach, 0))
            .PageLines(1);
    // Members print by points (95, 90, 80, 70), 60 apart from 1300, and the group total 335 sits
    // at 1750.
    const Lines row{"font row",
                    "text R 80 -430 1.",
                    "text L 100 -430 Au",
                    "text L 800 -430 Adler",
                    "text L 1750 -430 335",
                    "text L 1300 -430 95",
                    "text L 1360 -430 90",
                    "text L 1420 -430 80",
                    "text L 1480 -430 70"};
    auto at = std::find(simple.begin(), simple.end(), row[0]);
    ASSERT_NE(at, simple.end());
    EXPECT_EQ(Lines(at, at + 9), row);
    EXPECT_TRUE(Has(simple, "text L 1300 -350 Einzelresultate"));

    const Lines ext =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kGruppenErweitert, 0))
            .PageLines(1);
    EXPECT_TRUE(Has(ext, "text C 1400 -350 Einzelresultat"));
    // The extended form puts one member on each row, 35 apart from -480. The name cell is empty,
    // and 70 is the fourth row at -585.
    EXPECT_TRUE(Has(ext, "text L 850 -480  "));
    EXPECT_TRUE(Has(ext, "text C 1400 -480 95"));
    EXPECT_TRUE(Has(ext, "text C 1400 -515 90"));
    EXPECT_TRUE(Has(ext, "text C 1400 -585 70"));
}

TEST(PrintGruppen, ThirtySixGroupsGoOnTwoPages) {
    CKVDoc doc;
    SetEvent(doc);
    const int s = AddSektion(doc, "Au");
    for (int i = 0; i < 36; ++i) {
        const int g = AddGruppe(doc, s);
        // Group i's four members have 90 - i points, so the groups rank in creation order.
        for (int m = 0; m < 4; ++m) AddSchuetze(doc, s, 1, 90 - i, g);
    }
    Ready(doc);
    const RecordingCanvas canvas =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kGruppenEinfach, 0));
    ASSERT_EQ(canvas.PageCount(), 2);
    // Rows are 70 apart: -430 + 34 × 70 = -2810 for rank 35.
    EXPECT_TRUE(Has(canvas.PageLines(1), "text R 80 -2810 35."));
    const Lines p2 = canvas.PageLines(2);
    EXPECT_EQ(First(p2, "text R 80 "), "text R 80 -280 36.");
    // The second sheet repeats the column headings at -200 but not the title.
    EXPECT_TRUE(Has(p2, "text L 100 -200 Sektion"));
    EXPECT_FALSE(Has(p2, "text L 0 -200 Rangliste Gruppen"));
}

TEST(PrintLeiter, PagesAndTheShownListOnOneSheet) {
    CKVDoc doc;
    SetEvent(doc);
    const int s = AddSektion(doc, "Au");
    for (int i = 0; i < 48; ++i)
        AddSchuetze(doc, s, kKursLeiter, 80, 0, 0, DateTime::Date(1980, 1, 1));
    Ready(doc);
    const RecordingCanvas canvas =
        Print(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kLeiter, 0));
    // 48 leaders: 47 on the first sheet and the 48th alone on the second.
    ASSERT_EQ(canvas.PageCount(), 2);
    const Lines p1 = canvas.PageLines(1);
    EXPECT_TRUE(Has(p1, "text L 0 -200 Rangliste Leiter"));
    EXPECT_TRUE(Has(p1, "text L 600 -430 1980"));
    EXPECT_TRUE(Has(p1, "text L 800 -430 Au"));
    EXPECT_TRUE(Has(p1, "text C 1500 -430 80"));
    EXPECT_EQ(First(canvas.PageLines(2), "text R 80 "), "text R 80 -280 48.");

    Rankings rankings = ComputeRankings(doc);
    // The shown list of 46 leaders fits one sheet: no second sheet without rows.
    rankings.orders.leiter.resize(46);
    const RecordingCanvas view =
        Print(doc, rankings, NodePages(doc, rankings, node::kLeiterrangliste));
    ASSERT_EQ(view.PageCount(), 1);
    // -430 + 45 × 50 = -2680 for rank 46.
    EXPECT_TRUE(Has(view.PageLines(1), "text R 80 -2680 46."));
}

TEST(NodePages, TableOfTheShownList) {
    CKVDoc doc;
    SetEvent(doc);
    const int a = AddSektion(doc, "A");
    const int b = AddSektion(doc, "B");
    // Group and shooter nodes have no printed list.
    EXPECT_TRUE(NodePages(doc, ComputeRankings(doc), node::kGruppen).empty());
    EXPECT_TRUE(NodePages(doc, ComputeRankings(doc), node::kSchuetzen).empty());
    // All sections gives one sheet per section, in document order.
    const auto alle = NodePages(doc, ComputeRankings(doc), node::kAlleSektionen);
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(alle[0].sektionId, a);
    EXPECT_EQ(alle[1].sektionId, b);
    const auto one = NodePages(doc, ComputeRankings(doc), SektionNode(b));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].layout, PrintLayout::Sektionsblatt);
    EXPECT_EQ(one[0].sektionId, b);
    EXPECT_EQ(NodePages(doc, ComputeRankings(doc), node::kSektionen)[0].layout,
              PrintLayout::Sektionen);
    Rankings rankings;
    rankings.orders.einzel.assign(46, 0);
    // The shown individual, youth and leader lists break at 45, 45 and 47, like the rankings.
    EXPECT_EQ(NodePages(doc, rankings, node::kEinzelrangliste).size(), 2u);
    rankings.orders.einzelJugend.assign(45, 0);
    EXPECT_EQ(NodePages(doc, rankings, node::kEinzelranglisteJugend).size(), 1u);
    // The shown leader list counts as the leader ranking does.
    rankings.orders.leiter.assign(47, 0);
    EXPECT_EQ(NodePages(doc, rankings, node::kLeiterrangliste).size(), 1u);
}

TEST(PageOverflow, LinesBelowThePrintableBottomGoOnAFurtherPage) {
    CKVDoc doc;
    // 24 rows from -430, 50 apart, end at -1580. The statistics start at -1830 and end 1110 lower,
    // at -2940.
    Individuals(doc, 24);
    const auto pages = SelectionPages(doc, ComputeRankings(doc), auswahl::kEinzel, 0);
    ASSERT_EQ(pages.size(), 1u);
    // Without a bottom the statistics end 1110 below -1830.
    EXPECT_EQ(CountSheets(doc, ComputeRankings(doc), pages, 0), 1);
    // -2990 lies below -2940, so one sheet still holds everything.
    EXPECT_EQ(CountSheets(doc, ComputeRankings(doc), pages, -2990), 1);
    // An A4 sheet with 5 mm margins: the statistics move as a whole under a new header.
    const RecordingCanvas canvas = Print(doc, pages, -2870);
    // -2940 passes -2870, so the block moves to a second sheet, and CountSheets agrees with the
    // printed count.
    ASSERT_EQ(canvas.PageCount(), 2);
    EXPECT_FALSE(Has(canvas.PageLines(1), "text L 0 -1830 Statistik"));
    EXPECT_TRUE(Has(canvas.PageLines(1), "text R 80 -1580 24."));
    const Lines p2 = canvas.PageLines(2);
    EXPECT_EQ(p2[1], "text L 0 -50 Bezirksschützenverband Brovan/Selmig");
    // On the new sheet the block starts at -200, and its Total lies 1110 lower at -1310.
    EXPECT_TRUE(Has(p2, "text L 0 -200 Statistik"));
    EXPECT_TRUE(Has(p2, "text L 50 -1310 Total"));
    EXPECT_EQ(CountSheets(doc, ComputeRankings(doc), pages, -2870), 2);
}

// A line that would reach below the bottom moves whole, both ends by the same step.
TEST(PageOverflow, ALineMovesAsAWhole) {
    // A device with its bottom at -1000; the callback draws the header of each further sheet.
    RecordingCanvas device(nullptr, -1000);
    PageOverflow paged(device, [](PageCanvas& c) { c.Text(0, -50, "Kopf"); });
    // Fits above the bottom and stays on sheet 1, which gets no header from the callback.
    paged.Text(0, -300, "oben");
    // Its lower end at -1100 passes the bottom, so the whole line moves by 700: -900 goes to -200
    // and -1100 to -400, below the header.
    paged.DrawLine(100, -1100, 100, -900, 4);
    paged.EndPage();
    ASSERT_EQ(device.PageCount(), 2);
    EXPECT_EQ(device.PageLines(1), (Lines{"text L 0 -300 oben"}));
    EXPECT_EQ(device.PageLines(2), (Lines{"text L 0 -50 Kopf", "line 100 -200 100 -400 4"}));
}

TEST(PrintSheets, RowsThatDoNotFitContinueOnFullSheets) {
    CKVDoc doc;
    SetEvent(doc);
    const int s = AddSektion(doc, "Au");
    // 73 groups: 35 on the first page and 38 planned for the second.
    for (int i = 0; i < 73; ++i) {
        const int g = AddGruppe(doc, s);
        for (int m = 0; m < 4; ++m) AddSchuetze(doc, s, 1, 90, g);
    }
    Ready(doc);
    const auto pages = SelectionPages(doc, ComputeRankings(doc), auswahl::kGruppenEinfach, 0);
    ASSERT_EQ(pages.size(), 2u);
    // 38 rows from -280, 70 apart: the last one at -2870 would end 45 lower, so the second
    // sheet holds 37 and the third the last one, under its title and headings.
    const RecordingCanvas canvas = Print(doc, pages, -2880);
    ASSERT_EQ(canvas.PageCount(), 3);
    EXPECT_TRUE(Has(canvas.PageLines(2), "text R 80 -2800 72."));
    const Lines p3 = canvas.PageLines(3);
    EXPECT_EQ(First(p3, "text R 80 "), "text R 80 -280 73.");
    // The overflow sheet opens with the continuation title at -132 and repeats the column
    // headings.
    EXPECT_TRUE(Has(p3, "text L 0 -132 Rangliste Gruppen (Fortsetzung)"));
    EXPECT_TRUE(Has(p3, "text L 100 -200 Sektion"));
    // The sheet count includes the extra sheet: 3 of 3.
    EXPECT_TRUE(Has(p3, "text C 975 -50 Seite 3 von 3"));
}

}  // namespace
}  // namespace korvane
