/*
 * Checks the award list in three ways. AuszeichnungenFor turns a document and its rankings into
 * per-course, per-section and youth counts, and these must agree with what CountStatistik gives,
 * both with and without the individual ranking order. The printed list is then checked line by
 * line: SelectionPages picks the pages for the award selection, PrintPages draws them onto a
 * RecordingCanvas, and the recorded text lines are compared. Last, PlanSheets splits the award
 * rows over A4 sheets, and each printed continuation sheet must carry the heading that its split
 * point calls for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Text.h"
#include "printing/Auszeichnungen.h"
#include "printing/PrintJob.h"
#include "printing/RecordingCanvas.h"
#include "scoring/DocBuilder.h"
#include "scoring/Ranglisten.h"
#include "scoring/Statistik.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;
using Lines = std::vector<std::string>;

// Default award limits: course 1 and 2 75, course 3 76, ... course 6 82, youth 74.
struct Case {
    // Printed with every failed expectation, so a failing case can be told apart.
    const char* name;
    // Fills a fresh, empty document: each case starts from nothing.
    std::function<void(CKVDoc&)> build;
    std::vector<int> sektionen;  // awards of each section, by name (a gone one last)
    // Expected youth award total. Youth awards are also counted in their section's entry.
    int jugend;
};

// Each case gives the expected counts per section in name order, with a section that no longer
// exists after the named ones, and then the youth total.
const Case kCases[] = {
    {"no shooters", [](CKVDoc& doc) { AddSektion(doc, "Au"); }, {0}, 0},
    {"every course, a section without award, leaders and course 0 never",
     [](CKVDoc& doc) {
         // Zug is added before Au, yet the expected {0, 0, 7} reads Au, Bern, Zug. The list
         // follows the section names, and Bern appears with 0 although it has no shooter.
         const int zug = AddSektion(doc, "Zug");
         const int au = AddSektion(doc, "Au");
         AddSektion(doc, "Bern");  // no shooter at all
         // Worked numbers: Zug's 90 passes every course limit, giving six awards. Au's 70 + kurs
         // gives 71 in course 1 against 75, and so on up to 76 in course 6 against 82.
         for (int kurs = 1; kurs <= 6; ++kurs) {
             AddSchuetze(doc, zug, kurs, 90, 0, 0, {}, kurs % 2 == 0);
             AddSchuetze(doc, au, kurs, 70 + kurs);  // below every course's limit
         }
         // A shooter in course 0 gets nothing, even with 100 points.
         AddSchuetze(doc, au, 0, 100);
         // Leaders are not counted, whatever their points.
         AddSchuetze(doc, zug, kKursLeiter, 100);
         AddSchuetze(doc, au, kKursLeiter, 100);
         // The youth limit is 74: Zug's 74 reaches it and Au's 73 does not. So Zug ends at 7 and
         // the youth total at 1.
         AddSchuetze(doc, zug, kKursJugend, 74);
         AddSchuetze(doc, au, kKursJugend, 73);
     },
     {0, 0, 7},
     1},
    {"a shooter whose section is gone still counts",
     [](CKVDoc& doc) {
         // Section 99 is never added. Its shooters' course-2 and youth awards form a last entry of
         // 2, after Au's single award for 80 in course 1.
         const int au = AddSektion(doc, "Au");
         AddSchuetze(doc, au, 1, 80);
         AddSchuetze(doc, 99, 2, 80);
         AddSchuetze(doc, 99, kKursJugend, 80);
     },
     {1, 2},
     1},
    {"a limit of 0 awards also those without a result",
     [](CKVDoc& doc) {
         // Sets course 3's limit to 0 before any shooter is added.
         doc.kranzkurs3 = 0;
         const int au = AddSektion(doc, "Au");
         // 0 points still reaches a limit of 0, so both course-3 shooters count. The 77 in course
         // 4 stays below that course's limit, hence Au has 2.
         AddSchuetze(doc, au, 3, 0);
         AddSchuetze(doc, au, 3, 10, 0, 0, {}, true);
         AddSchuetze(doc, au, 4, 77);
     },
     {2},
     0},
};

TEST(Auszeichnungen, TotalsAreTheStatistics) {
    for (const Case& c : kCases) {
        CKVDoc doc;
        c.build(doc);
        // Built once per case; both statistics variants below are compared against this one list.
        const Auszeichnungsliste liste = AuszeichnungenFor(doc, ComputeRankings(doc));
        // Both ways the statistics count: the dialog and the printed block.
        for (const Statistik& stat :
             {CountStatistik(doc), CountStatistik(doc, EinzelOrder(doc, false))}) {
            // The course index k is zero-based, while the message shows k + 1, the course number.
            for (int k = 0; k < Statistik::kKurse; ++k)
                EXPECT_EQ(liste.kurse[static_cast<size_t>(k)], stat.a[static_cast<size_t>(k)])
                    << c.name << ", course " << k + 1;
            // The statistics total cell is a formatted string, so the list's course total goes
            // through NumberCell before the comparison. Youth awards are not part of this total.
            EXPECT_EQ(NumberCell(liste.KurseTotal()),
                      AuszeichnungenZellen(stat, kStatistikTotal)[0])
                << c.name;
        }
        // Section counts are read in the list's own order, which the expected vector mirrors.
        std::vector<int> sektionen;
        int summe = 0;
        for (const AuszeichnungSektion& s : liste.sektionen) {
            sektionen.push_back(s.Anzahl());
            summe += s.Anzahl();
        }
        EXPECT_EQ(sektionen, c.sektionen) << c.name;
        EXPECT_EQ(liste.jugend, c.jugend) << c.name;
        // Total must be the plain sum of the section entries, including the entry for a missing
        // section.
        EXPECT_EQ(summe, liste.Total()) << c.name;
    }
}

// Two sections out of name order; course 2 before course 1 in the file.
CKVDoc Beispiel() {
    CKVDoc doc;
    doc.verein = "Sch\xfctzen Au";
    doc.jahr = 2024;
    doc.county = "1.19.0.05";
    const int zug = AddSektion(doc, "Zug");
    const int au = AddSektion(doc, "\xc4schi");  // "Äschi" sorts with A
    // The only shooter with a birth date, so the Jahrgang column is filled on the course-2 row
    // alone.
    AddSchuetze(doc, zug, 2, 95, 0, 0, DateTime::Date(2008, 3, 1));
    AddSchuetze(doc, zug, 1, 88);
    AddSchuetze(doc, zug, 1, 91);
    AddSchuetze(doc, zug, 1, 60);  // no award
    // Named so that its row reads "Jung Lea"; the loop below leaves names that are already set
    // alone.
    doc.FindSchuetze(AddSchuetze(doc, zug, kKursJugend, 80))->name = "Jung";
    // A leader with 99 in Äschi gets no award, so Äschi prints 0 and the line "keine
    // Auszeichnung".
    AddSchuetze(doc, au, kKursLeiter, 99);
    // Unnamed shooters get S plus their 1-based position. So S1 is the 95 in course 2, S2 the 88,
    // S3 the 91 and S4 the 60; the youth keeps its name.
    for (size_t i = 0; i < doc.SchuetzeCount(); ++i) {
        _schuetze& s = doc.SchuetzeAt(i);
        if (s.name.empty()) s.name = Format("S%zu", i + 1);
        s.vorname = "Lea";
    }
    return doc;
}

TEST(Auszeichnungen, PrintedBySectionAndCourseWithCountsAndTotals) {
    CKVDoc doc = Beispiel();
    RecordingCanvas canvas;
    // Rankings are computed twice, once for the page selection and once for printing, both from
    // the same unchanged document.
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kAuszeichnungen, 0), canvas);
    // Everything fits on one sheet of the default canvas.
    ASSERT_EQ(canvas.PageCount(), 1);
    Lines lines = canvas.PageLines(1);
    // The page header aside.
    lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), "font title"));
    // Rang is the place in the overall ranking, not the place within the course. 95, 91 and 88
    // rank 1, 2 and 3 across courses, so course 1 lists 2. and 3. Zug's 4 is 2 + 1 + 1 including
    // the youth, while the course total "1. bis 6. Kurs" stays at 3.
    EXPECT_EQ(lines, (Lines{
                         "font title",
                         "text L 0 -200 Auszeichnungen",
                         "rule -350",
                         "font small",
                         "text L 0 -350 Sektion, Kurs",
                         "text R 300 -350 Rang",
                         "text L 320 -350 Name",
                         "text C 1150 -350 Jahrgang",
                         "text C 1400 -350 Punkte",
                         "text R 1950 -350 Anzahl",
                         "font row",
                         "text L 0 -430 Äschi",
                         "text R 1950 -430 0",
                         "font detail",
                         "text L 60 -490 keine Auszeichnung",
                         "font row",
                         "text L 0 -565 Zug",
                         "text R 1950 -565 4",
                         "font detail",
                         "text L 60 -625 1. Kurs",
                         "text R 1950 -625 2",
                         "font detail",
                         "text R 300 -670 2.",
                         "text L 320 -670 S3 Lea",
                         "text C 1400 -670 91",
                         "font detail",
                         "text R 300 -715 3.",
                         "text L 320 -715 S2 Lea",
                         "text C 1400 -715 88",
                         "font detail",
                         "text L 60 -760 2. Kurs",
                         "text R 1950 -760 1",
                         "font detail",
                         "text R 300 -805 1.",
                         "text L 320 -805 S1 Lea",
                         "text C 1150 -805 2008",
                         "text C 1400 -805 95",
                         "font detail",
                         "text L 60 -850 Jugendliche",
                         "text R 1950 -850 1",
                         "font detail",
                         "text R 300 -895 1.",
                         "text L 320 -895 Jung Lea",
                         "text C 1400 -895 80",
                         "font row",
                         "text L 0 -1010 Total aller Sektionen",
                         "text R 1950 -1010 4",
                         "font detail",
                         "text L 60 -1070 1. Kurs",
                         "text R 1950 -1070 2",
                         "text L 60 -1115 2. Kurs",
                         "text R 1950 -1115 1",
                         "text L 60 -1160 3. Kurs",
                         "text R 1950 -1160 0",
                         "text L 60 -1205 4. Kurs",
                         "text R 1950 -1205 0",
                         "text L 60 -1250 5. Kurs",
                         "text R 1950 -1250 0",
                         "text L 60 -1295 6. Kurs",
                         "text R 1950 -1295 0",
                         "text L 60 -1340 1. bis 6. Kurs (wie in der Statistik)",
                         "text R 1950 -1340 3",
                         "text L 60 -1385 Jugendliche",
                         "text R 1950 -1385 1",
                         "font small",
                     }));
    // The job title joins the list name and the organiser; the organiser is turned from its record
    // bytes into the UTF-8 text compared here.
    EXPECT_EQ(JobTitle(doc, SelectionPages(doc, ComputeRankings(doc), auswahl::kAuszeichnungen, 0)),
              "Auszeichnungen \u2013 Schützen Au");
}

// A sheet never ends with a section's or a course's line: it goes on with its shooters,
// and a sheet that goes on inside a course names the section and the course.
TEST(Auszeichnungen, HeadingsStayWithTheirFirstShooterAndFurtherSheetsNameThem) {
    CKVDoc doc;
    doc.county = "1.19.0.05";
    // Forty sections with 3 to 6 shooters each (3 + s % 4), with courses cycling 1 to 3. 90 points
    // passes every course limit, so every shooter is listed and the rows run over several sheets.
    for (int s = 0; s < 40; ++s) {
        const int id = AddSektion(doc, Format("Sektion %02d", s));
        for (int i = 0; i < 3 + s % 4; ++i) AddSchuetze(doc, id, 1 + (s + i) % 3, 90);
    }
    const Rankings rankings = ComputeRankings(doc);
    // Sheets are planned from the same award rows that PrintPages draws, so the plan's indices
    // point into zeilen.
    const PrintData data(doc, rankings);
    const std::vector<AuszeichnungZeile>& zeilen = data.Auszeichnungen().zeilen;
    // A4 printable bottom in the canvas units used throughout the printing tests.
    constexpr int kA4 = -2870;
    const std::vector<Sheet> sheets = PlanSheets(AuszeichnungenShape(data), kA4);
    ASSERT_GT(sheets.size(), 2u);
    // The recording canvas gets the same bottom, and the next assertion requires it to print as
    // many sheets as the plan has.
    RecordingCanvas canvas(nullptr, kA4);
    PrintPages(doc, ComputeRankings(doc),
               SelectionPages(doc, ComputeRankings(doc), auswahl::kAuszeichnungen, 0), canvas);
    ASSERT_EQ(canvas.PageCount(), static_cast<int>(sheets.size()));
    int insideCourse = 0;
    // Covers every sheet but the last. sheet.last is the index of the next sheet's first row, so
    // zeilen[last - 1] ends this sheet.
    for (size_t i = 0; i + 1 < sheets.size(); ++i) {
        ASSERT_LT(sheets[i].first, sheets[i].last);
        EXPECT_EQ(zeilen[sheets[i].last - 1].art, AuszeichnungZeile::Art::Schuetze)
            << "sheet " << i + 1;
        // The continuation title depends on where the next sheet starts. At a section row it is
        // the plain list name, at a course row it adds the section, and inside a course it adds
        // both the section and the course.
        const AuszeichnungZeile& next = zeilen[sheets[i].last];
        std::string title = "text L 0 -132 Auszeichnungen";
        if (next.art != AuszeichnungZeile::Art::Sektion)
            title += ": " + next.sektion->sektion->name;
        if (next.art == AuszeichnungZeile::Art::Schuetze) {
            title += ", " + std::to_string(next.kurs->kurs) + ". Kurs";
            ++insideCourse;
        }
        // Sheet i is 0-based while pages are 1-based, so the sheet after it is page i + 2.
        const Lines page = canvas.PageLines(static_cast<int>(i) + 2);
        EXPECT_NE(std::find(page.begin(), page.end(), title + " (Fortsetzung)"), page.end())
            << title;
    }
    // At least one break must fall between shooters of one course; otherwise the
    // section-and-course title would go untested.
    EXPECT_GT(insideCourse, 0);
    // The last planned sheet has its trailer flag set.
    EXPECT_TRUE(sheets.back().trailer);
}

}  // namespace
}  // namespace korvane
