/*
 * Builds a document full of long club and shooter names that differ only near their end. It prints
 * every selection code and several tree nodes onto RecordingCanvas sheets with an A4 bottom, then
 * inspects each recorded text. A text must pass the layout checks of test::Faults, must use a font
 * at least 25 units high, and must be readable as at most one of the known names. Shows decides
 * whether a text stands for a name, either whole or shortened around an ellipsis, and WordChar
 * sets where words end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Text.h"
#include "lists/RanglistenZeilen.h"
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

// Printable bottom of an A4 sheet, the same value the other printing tests use.
constexpr int kA4 = -2870;

// About 45 clubs whose names share their first 30 characters and more, two to six groups
// each with names that repeat from club to club, and shooters whose long double names
// differ only at their end.
CKVDoc LongNames() {
    CKVDoc doc;
    // Texts are stored as record bytes, so UTF-8 literals go through Utf8ToCp1252 here and come
    // back through RecordToUtf8 when names are compared.
    doc.verein = Utf8ToCp1252("Pistolen- und Gewehrschützen Dübendorf-Gfenn 1");
    doc.datum = "8. Juni 2024";
    doc.jahr = 2024;
    doc.county = "1.19.0.05";
    // 45 clubs in four families of 12, 11, 11 and 11. Within a family the names differ only in
    // their trailing number or letter.
    std::vector<std::string> clubs;
    for (int k = 1; k <= 12; ++k)
        clubs.push_back(Format("Pistolen- und Gewehrschützen Dübendorf-Gfenn %d", k));
    for (int k = 1; k <= 11; ++k)
        clubs.push_back(Format("Sportschützengesellschaft Wädenswil-Au %d", k));
    for (int k = 1; k <= 11; ++k)
        clubs.push_back(Format("Schiesssportverein Schönenberg-Hirzel-Hinteregg %d", k));
    for (char c = 'A'; c <= 'K'; ++c)
        clubs.push_back(Format("Feldschützengesellschaft Affoltern am Albis %c", c));
    const char* nachnamen[] = {"Müller-Schönenberger-Ottiger", "Oberholzer-Brändli-Zgraggen",
                               "Zimmermann-Wetzikon-Hasler"};
    const char* vornamen[] = {"Anna-Katharina", "Anna-Kathrin", "Anna-Karolina",
                              "Marie-Louise",   "Marie-Luise",  "Jan-Philipp"};
    // Counts shooters across all clubs. It drives points, the sixth argument, birth years and
    // names, so the same names recur from club to club.
    int n = 0;
    for (size_t k = 0; k < clubs.size(); ++k) {
        const int s = AddSektion(doc, Utf8ToCp1252(clubs[k]));
        std::vector<int> gruppen[2];
        // Every third club gets six groups and the others two. Odd g are youth groups, so
        // gruppen[1] holds the youth groups and gruppen[0] the others, and the names Gruppe A, B,
        // ... repeat across clubs.
        for (int g = 0; g < (k % 3 == 0 ? 6 : 2); ++g) {
            const bool jugend = g % 2 == 1;
            const int id = AddGruppe(doc, s, jugend);
            doc.FindGruppe(id)->name = Format("Gruppe %c", 'A' + g);
            gruppen[jugend].push_back(id);
        }
        // 4 to 9 shooters per club (4 + k % 6).
        for (int i = 0; i < 4 + static_cast<int>(k % 6); ++i, ++n) {
            static constexpr int kKurse[] = {1, 2, 3, 4, 5, 6, kKursJugend, kKursLeiter};
            // Courses cycle 1 to 6, then youth, then leader; a ninth shooter wraps back to course
            // 1.
            const int kurs = kKurse[i % 8];
            // Youth shooters take a youth group and the others a non-youth group. Leaders, and
            // shooters of a club without a fitting group, get group 0.
            const std::vector<int>& passend = gruppen[kurs == kKursJugend];
            const int gruppe =
                kurs == kKursLeiter || passend.empty() ? 0 : passend[i % passend.size()];
            // Points run from 60 to 100, with (n * 7) % 41 stepping by 7 modulo 41. Every fourth
            // shooter gets 3 as the sixth argument, and the birth year cycles over six years.
            const int id = AddSchuetze(doc, s, kurs, 60 + (n * 7) % 41, gruppe, n % 4 ? 0 : 3,
                                       DateTime::Date(2008 + n % 6, 3, 15));
            // Surnames change with every shooter and first names with every third one, so the 18
            // pairs repeat, including close pairs such as Marie-Louise and Marie-Luise.
            doc.FindSchuetze(id)->name = Utf8ToCp1252(nachnamen[n % 3]);
            doc.FindSchuetze(id)->vorname = Utf8ToCp1252(vornamen[n / 3 % 6]);
        }
    }
    // Computes the stored section figures that the section lists print.
    for (size_t i = 0; i < doc.SektionCount(); ++i) {
        CountKursbestand(doc, doc.SektionAt(i));
        CountWettkampf(doc, doc.SektionAt(i));
        CalcZaehlresultate(doc, doc.SektionAt(i));
    }
    return doc;
}

// Digits, ASCII letters and every byte with its high bit set, so the bytes of a UTF-8 umlaut count
// as letters.
bool WordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (static_cast<unsigned char>(c) & 0x80);
}

// Whether `text` shows `name` in full, or shortened around a "…": the text before it
// ends with the name's start and the text after it starts with the name's end.
bool Shows(const std::string& text, const std::string& name) {
    // First tries a whole-word match: the name must not touch a word character on either side, so
    // "Gfenn 1" is not found inside "Gfenn 12".
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || !WordChar(text[at - 1])) && (end == text.size() || !WordChar(text[end])))
            return true;
    }
    // The ellipsis takes three bytes in UTF-8, hence dots + 3 below.
    const size_t dots = text.find("\u2026");
    if (dots == std::string::npos) return false;
    const std::string before(Trim(text.substr(0, dots), " "));
    const std::string after(Trim(text.substr(dots + 3), " "));
    // The longest start of the name that ends `before`, the longest end that starts `after`.
    size_t head = 0;
    // Counts down from the longest possible k and stops at the first hit, so head is the longest
    // start of the name that ends `before`. No word boundary is required on this side.
    for (size_t k = std::min(before.size(), name.size()); k > 0 && head == 0; --k)
        if (before.compare(before.size() - k, k, name, 0, k) == 0) head = k;
    size_t tail = 0;
    // The tail must end at a word boundary in `after`. For a name ending "Au 1" and the text "…Au
    // 11", k = 4 matches "Au 1", but after[4] is '1', so it is rejected.
    for (size_t k = std::min(after.size(), name.size()); k > 0 && tail == 0; --k)
        if (after.compare(0, k, name, name.size() - k, k) == 0 &&
            (k == after.size() || !WordChar(after[k])))
            tail = k;
    // Each side must match unless it is empty, and head + tail may not exceed the name, so start
    // and end do not overlap within it. For example, "Sportschützen… Au 3" shows only the club
    // ending in "Au 3".
    return (head > 0 || before.empty()) && (tail > 0 || after.empty()) &&
           head + tail <= name.size();
}

TEST(DistinctNames, EveryListTellsLongAlikeNamesApartAtAReadableSizeWithoutOverlaps) {
    const CKVDoc doc = LongNames();
    const Rankings rankings = ComputeRankings(doc);
    std::set<std::string> namen;
    // Every known name in UTF-8: the section names and the shooters' name cells as the lists print
    // them.
    for (const auto& s : doc.Sektionen()) namen.insert(RecordToUtf8(s->name));
    for (const auto& s : doc.Schuetzen()) namen.insert(RecordToUtf8(NameCell(*s)));

    std::vector<std::pair<std::string, std::vector<PrintPage>>> jobs;
    // Every selection code; the first section's id is passed to each of them.
    for (int code = auswahl::kErste; code <= auswahl::kLetzte; ++code)
        jobs.emplace_back(Format("selection %d", code),
                          SelectionPages(doc, rankings, code, doc.SektionAt(0).id));
    // Adds the tree nodes that print whole lists.
    for (NodeCode node : {node::kSektionen, node::kSektionsrangliste, node::kGruppenrangliste,
                          node::kGruppenranglisteJugend, node::kEinzelrangliste,
                          node::kEinzelranglisteJugend, node::kLeiterrangliste})
        jobs.emplace_back(Format("node %ld", static_cast<long>(node)),
                          NodePages(doc, rankings, node));

    int shortened = 0;  // texts with "…": the fixture does make the lists shorten names
    for (const auto& [job, pages] : jobs) {
        // Each job prints onto its own canvas, so sheet numbers restart at 1.
        RecordingCanvas canvas(nullptr, kA4);
        PrintPages(doc, rankings, pages, canvas);
        for (int p = 1; p <= canvas.PageCount(); ++p) {
            const std::vector<std::string> page = canvas.PageLines(p);
            const std::string where = Format("%s, sheet %d", job.c_str(), p);
            // Every fault that test::Faults finds on the sheet fails the test, with its job and
            // sheet.
            for (const std::string& fault : test::Faults(page, kA4))
                ADD_FAILURE() << where << ": " << fault;
            // Each drawn text with its font, as test::Extents reports it.
            for (const test::Extent& e : test::Extents(page)) {
                EXPECT_GE(FontHeight(e.font), 25) << where << ": below 7 pt: " << e.text;
                if (e.text.find("\u2026") != std::string::npos) ++shortened;
                std::vector<std::string> shown;
                // At most one known name may fit a text; the message names the first and last of
                // those that do.
                for (const std::string& name : namen)
                    if (Shows(e.text, name)) shown.push_back(name);
                EXPECT_LE(shown.size(), 1u) << where << ": \"" << e.text << "\" stands for "
                                            << shown.front() << " and " << shown.back();
            }
        }
    }
    EXPECT_GT(shortened, 0);
}

}  // namespace
}  // namespace korvane
