#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Text.h"
#include "printing/PageOverflow.h"
#include "printing/RecordingCanvas.h"
#include "printing/SheetText.h"
#include "printing/UrkundenLayout.h"
#include "scoring/DocBuilder.h"
#include "scoring/Ranglisten.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;
using test::Extent;
using test::Extents;
using Texts = std::vector<std::string>;

// The printable bottom of an A4 sheet with 5 mm margins, as the PDF files have it, and
// the cut between two A5 certificates in its middle.
constexpr int kA4 = -2870;
constexpr int kCut = kA4 / 2;
// The inside of the frame's inner line.
constexpr int kInnerLeft = 60;
constexpr int kInnerRight = 1920;

// Two course-1 shooters with an award and a youth shooter without one.
struct Fixture {
    CKVDoc doc;
    std::vector<Urkunde> urkunden;
    Fixture() {
        doc.verein = "Sch\xfctzen Au";
        doc.datum = "7.9.2024";
        doc.jahr = 2024;
        doc.county = "1.19.0.05";
        const int au = AddSektion(doc, "Au");
        Name(AddSchuetze(doc, au, 1, 88), "Lea", "Wyss");
        Name(AddSchuetze(doc, au, 1, 90), "Reto", "Gfeller");
        Name(AddSchuetze(doc, au, kKursJugend, 70), "Jonas", "Imhof");
        urkunden = UrkundenFor(doc, ComputeRankings(doc), UrkundenWahl{});
    }
    void Name(int id, const char* vorname, const char* name) {
        doc.FindSchuetze(id)->vorname = vorname;
        doc.FindSchuetze(id)->name = name;
    }
    RecordingCanvas Print(UrkundenFormat format, int bottom = kA4) const {
        UrkundenWahl wahl;
        wahl.format = format;
        return Print(wahl, bottom);
    }
    RecordingCanvas Print(const UrkundenWahl& wahl, int bottom = kA4) const {
        RecordingCanvas canvas(nullptr, bottom);
        PrintUrkunden(doc, UrkundenFor(doc, ComputeRankings(doc), wahl), wahl, canvas);
        return canvas;
    }
};

Texts TextsOf(const std::vector<Extent>& extents) {
    Texts out;
    for (const Extent& e : extents) out.push_back(e.text);
    return out;
}

// Every text centred on the sheet, inside the frame and between `top` and `bottom`.
void ExpectInside(const std::vector<Extent>& texts, int top, int bottom) {
    for (const Extent& e : texts) {
        EXPECT_LE(std::abs(e.left + e.right - 2 * 990), 1) << e.text;
        EXPECT_GE(e.left, kInnerLeft) << e.text;
        EXPECT_LE(e.right, kInnerRight) << e.text;
        EXPECT_LT(e.y, top) << e.text;
        EXPECT_GT(e.y - LineHeight(e.font), bottom) << e.text;
    }
}

TEST(Urkunden, EventShooterRankPointsAndAwardOnAnA4SheetEach) {
    const Fixture f;
    const RecordingCanvas canvas = f.Print(UrkundenFormat::A4);
    ASSERT_EQ(canvas.PageCount(), 3);
    const Texts kopf{"Urkunde", "Bezirksschützenverband Brovan/Selmig",
                     "Jungschützen-Wettschiessen 2024", "Schützen Au, 7.9.2024"};
    auto with = [&kopf](const Texts& rest) {
        Texts all = kopf;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    EXPECT_EQ(TextsOf(Extents(canvas.PageLines(1))),
              with({"Reto Gfeller", "Au", "1. Kurs", "1. Rang",
                    "in der Einzelrangliste (1. Rang im 1. Kurs)", "90 Punkte",
                    "mit Kranzauszeichnung"}));
    EXPECT_EQ(TextsOf(Extents(canvas.PageLines(2)))[8],
              "in der Einzelrangliste (2. Rang im 1. Kurs)");
    // The youth: their own ranking, and no award below its limit.
    EXPECT_EQ(TextsOf(Extents(canvas.PageLines(3))),
              with({"Jonas Imhof", "Au", "Jugendliche", "1. Rang",
                    "in der Einzelrangliste Jugendliche", "70 Punkte"}));
    for (int p = 1; p <= 3; ++p) ExpectInside(Extents(canvas.PageLines(p)), -70, kA4 + 70);
    EXPECT_EQ(Extents(canvas.PageLines(1))[0].font, FontRole::Urkunde);
    // The frame: an outer and an inner rectangle of four lines each, nothing in the
    // corners; the line beneath "Urkunde" is the only other line.
    const Texts page = canvas.PageLines(1);
    EXPECT_EQ(page[0], "line 30 -40 1950 -40 8");
    EXPECT_NE(std::find(page.begin(), page.end(), "line 60 -2800 60 -70 3"), page.end());
    EXPECT_EQ(std::count_if(page.begin(), page.end(),
                            [](const std::string& op) { return op.starts_with("line "); }),
              9);
}

// The headline chosen in the dialog; the first of each course ranked in their course;
// one point is "1 Punkt".
TEST(Urkunden, TheChosenHeadlineTheCourseRankForTheFirstOfEachCourseAndOnePunkt) {
    Fixture f;
    f.doc.FindSchuetze(1)->punkte = 1;  // Lea Wyss
    UrkundenWahl wahl{UrkundenSatz::ErsteJeKurs, 2};
    wahl.titel = "Jugendschiessen Au 2024";
    const RecordingCanvas canvas = f.Print(wahl);
    ASSERT_EQ(canvas.PageCount(), 3);
    const Texts erste = TextsOf(Extents(canvas.PageLines(1)));
    EXPECT_EQ(erste[2], "Jugendschiessen Au 2024");
    EXPECT_EQ(Texts(erste.begin() + 7, erste.begin() + 10),
              (Texts{"1. Rang im 1. Kurs", "1. Rang in der Einzelrangliste", "90 Punkte"}));
    const Texts zweite = TextsOf(Extents(canvas.PageLines(2)));
    EXPECT_EQ(Texts(zweite.begin() + 7, zweite.begin() + 10),
              (Texts{"2. Rang im 1. Kurs", "2. Rang in der Einzelrangliste", "1 Punkt"}));
    // The youth keep the rank of their own list.
    EXPECT_EQ(TextsOf(Extents(canvas.PageLines(3)))[7], "1. Rang");
}

TEST(Urkunden, A5PutsTwoOnASheetAboveAndBelowTheCut) {
    const Fixture f;
    const RecordingCanvas canvas = f.Print(UrkundenFormat::A5);
    ASSERT_EQ(canvas.PageCount(), 2);
    EXPECT_EQ(UrkundenBlaetter(f.urkunden.size(), UrkundenFormat::A5), 2);
    EXPECT_EQ(UrkundenBlaetter(f.urkunden.size(), UrkundenFormat::A4), 3);

    const std::vector<Extent> first = Extents(canvas.PageLines(1));
    ASSERT_EQ(first.size(), 22u);
    const std::vector<Extent> oben(first.begin(), first.begin() + 11);
    const std::vector<Extent> unten(first.begin() + 11, first.end());
    EXPECT_EQ(oben[4].text, "Reto Gfeller");
    EXPECT_EQ(unten[4].text, "Lea Wyss");
    ExpectInside(oben, -70, kCut + 90 + 30);
    ExpectInside(unten, kCut - 90 - 30, kA4 + 70);
    const std::string cutMark = Format("line 0 %d 30 %d 2", kCut, kCut);
    const Texts page1 = canvas.PageLines(1);
    EXPECT_NE(std::find(page1.begin(), page1.end(), cutMark), page1.end());
    // The last sheet holds the odd one in its upper half, without cut marks.
    const std::vector<Extent> second = Extents(canvas.PageLines(2));
    EXPECT_EQ(second.size(), 10u);
    ExpectInside(second, -70, kCut + 90 + 30);
    const Texts page2 = canvas.PageLines(2);
    EXPECT_EQ(std::find(page2.begin(), page2.end(), cutMark), page2.end());
    // A canvas that names no bottom gets the sheets of an A4 PDF.
    EXPECT_EQ(f.Print(UrkundenFormat::A5, 0).Lines(), canvas.Lines());
}

TEST(Urkunden, TooWideTextsTakeASmallerFontThenEndWithAnEllipsis) {
    struct Case {
        UrkundenFormat format;
        std::string vorname;
        std::string name;
        FontRole font;
        int lines;
        bool cut;
    };
    const std::string lang = "Anna-Katharina Mathilde";
    const std::string sehrLang = lang + " " + lang + " " + lang;
    const std::string doppelname = "Oberholzer-Br\xe4ndli-Zgraggen";
    // One word too long for any line: cut.
    const std::string wort =
        "Wolfeschlegelsteinhausenbergerdorffvoralternwarengewissenhaft"
        "schaferswessenschafewarenwohlgepflegeundsorgfaltigkeitbeschutzen";
    // A name too long for a line takes two in the same font before a smaller one.
    const Case cases[] = {
        {UrkundenFormat::A5, "Lea", "Wyss", FontRole::Title, 1, false},
        {UrkundenFormat::A4, "Lea", "Wyss", FontRole::Urkunde, 1, false},
        {UrkundenFormat::A4, "Lea", doppelname, FontRole::Title, 1, false},
        {UrkundenFormat::A5, lang, doppelname, FontRole::Title, 2, false},
        {UrkundenFormat::A4, lang, doppelname, FontRole::Title, 2, false},
        {UrkundenFormat::A5, sehrLang, doppelname, FontRole::Subtitle, 2, false},
        {UrkundenFormat::A4, "Hubert", wort, FontRole::Row, 1, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Name(2, c.vorname.c_str(), c.name.c_str());
        const std::vector<Extent> texts = Extents(f.Print(c.format).PageLines(1));
        const std::string where = c.vorname + (c.format == UrkundenFormat::A4 ? ", A4" : ", A5");
        std::string full;
        for (int i = 0; i < c.lines; ++i) {
            const Extent& name = texts[4 + static_cast<size_t>(i)];
            EXPECT_EQ(name.font, c.font) << where;
            EXPECT_GE(name.left, kInnerLeft) << where;
            EXPECT_LE(name.right, kInnerRight) << where;
            full += (full.empty() || full.ends_with("-") ? "" : " ") + name.text;
        }
        EXPECT_EQ(full.rfind(c.vorname.substr(0, 10), 0), 0u) << where;
        EXPECT_EQ(full.ends_with("\u2026"), c.cut) << where << ": " << full;
        if (!c.cut) {
            EXPECT_EQ(full, RecordToUtf8(c.vorname + " " + c.name)) << where;
        }
        // The section beneath keeps clear of the name.
        const Extent& unten = texts[4 + static_cast<size_t>(c.lines) - 1];
        const Extent& sektion = texts[4 + static_cast<size_t>(c.lines)];
        EXPECT_EQ(sektion.text, "Au") << where;
        EXPECT_LE(sektion.y, unten.y - LineHeight(unten.font)) << where;
    }
}

}  // namespace
}  // namespace korvane
