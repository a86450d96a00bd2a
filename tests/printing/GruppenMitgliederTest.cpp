/*
 * Builds a youth group that mixes a youth, a course shooter and a leader. It checks that
 * GruppenMitglieder returns all three, ordered by points, for the youth group lists and the group
 * not at all for the other kind. It also checks that the simple and extended youth group printouts
 * show each member's points. GemischteGruppe holds the document and the group id; Page ranks the
 * document, prints one selection onto a RecordingCanvas with bottom 0 and returns the first
 * sheet's lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lists/Teilnehmerliste.h"
#include "printing/PrintJob.h"
#include "printing/RecordingCanvas.h"
#include "scoring/DocBuilder.h"
#include "scoring/Ranglisten.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;
using Lines = std::vector<std::string>;

// Exact match of a whole recorded line.
bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A youth group whose members are a youth (79), a course shooter (76) and a leader (87):
// all three count for its 242 points.
struct GemischteGruppe {
    CKVDoc doc;
    int gruppe = 0;
    GemischteGruppe() {
        doc.jahr = 2024;
        doc.county = "1.19.0.05";
        const int s = AddSektion(doc, "Au");
        gruppe = AddGruppe(doc, s, true);
        doc.FindGruppe(gruppe)->name = "Jung";
        Name(AddSchuetze(doc, s, kKursJugend, 79, gruppe), "Jung", "Ida");
        Name(AddSchuetze(doc, s, 2, 76, gruppe), "Kurs", "Beat");
        Name(AddSchuetze(doc, s, kKursLeiter, 87, gruppe), "Leiter", "Vreni");
    }
    // Sets both name fields in place on the shooter found by its id.
    void Name(int id, const char* name, const char* vorname) {
        doc.FindSchuetze(id)->name = name;
        doc.FindSchuetze(id)->vorname = vorname;
    }
    Lines Page(int selection) const {
        RecordingCanvas canvas(nullptr, 0);
        const Rankings rankings = ComputeRankings(doc);
        PrintPages(doc, rankings, SelectionPages(doc, rankings, selection, 0), canvas);
        return canvas.PageLines(1);
    }
};

TEST(GruppenMitglieder, EveryMemberWhoCountsWhateverTheCourseByPoints) {
    GemischteGruppe f;
    const Rankings rankings = ComputeRankings(f.doc);
    // true asks for the youth groups; the result is keyed by group id.
    const auto members = GruppenMitglieder(f.doc, rankings, true);
    ASSERT_TRUE(members.contains(f.gruppe));
    std::vector<std::string> names;
    for (const _schuetze* s : members.at(f.gruppe)) names.push_back(s->name);
    // Ordered by points (87, 79, 76), not by course.
    EXPECT_EQ(names, (std::vector<std::string>{"Leiter", "Jung", "Kurs"}));
    // The other kind's lists hold no youth group.
    EXPECT_FALSE(GruppenMitglieder(f.doc, rankings, false).contains(f.gruppe));
}

TEST(GruppenMitglieder, TheYouthGroupListsPrintEveryMemberOfTheTotal) {
    GemischteGruppe f;
    const Lines simple = f.Page(auswahl::kJugendGruppenEinfach);
    // 242 = 87 + 79 + 76. The member points follow at x 1300, 1360 and 1420, 60 apart in points
    // order.
    EXPECT_TRUE(Has(simple, "text L 1750 -430 242"));
    EXPECT_TRUE(Has(simple, "text L 1300 -430 87"));
    EXPECT_TRUE(Has(simple, "text L 1360 -430 79"));
    EXPECT_TRUE(Has(simple, "text L 1420 -430 76"));

    const Lines extended = f.Page(auswahl::kJugendGruppenErweitert);
    // The extended form gives each member a row of its own, 35 apart from -480, with the name at
    // 850 and the points at 1400.
    EXPECT_TRUE(Has(extended, "text L 850 -480 Leiter Vreni"));
    EXPECT_TRUE(Has(extended, "text C 1400 -480 87"));
    EXPECT_TRUE(Has(extended, "text L 850 -515 Jung Ida"));
    EXPECT_TRUE(Has(extended, "text L 850 -550 Kurs Beat"));
    EXPECT_TRUE(Has(extended, "text C 1400 -550 76"));
}

}  // namespace
}  // namespace korvane
