// The printed award list ("Auszeichnungen").
#include <string>

#include "lists/RanglistenZeilen.h"
#include "lists/Urkunden.h"
#include "printing/Auszeichnungen.h"
#include "printing/LayoutHelpers.h"
#include "printing/PageOverflow.h"
#include "printing/PrintLayouts.h"

namespace korvane {

namespace {

using Art = AuszeichnungZeile::Art;
using layout::kGap;

// Columns: the section at 0, the course at 60, the shooter's rank right-aligned at 300,
// name, year and points, and every count right-aligned at the page's end.
constexpr int kKursX = 60;
constexpr int kRangRight = 300;
constexpr int kNameX = 320;
constexpr int kJahrgangX = 1150;
constexpr int kPunkteX = 1400;
constexpr int kNameEnd = 1111 - kGap;  // a year centred at 1150
constexpr int kAnzahlBreite = 150;     // room for the counts at the page's end
constexpr int kSektionEnd = kPageRight - kAnzahlBreite;
// Steps down: a section's line, every other line, and the space after a section.
constexpr int kSektionStep = 60;
constexpr int kZeileStep = 45;
constexpr int kSektionGap = 30;
// The totals: from the y below the last line, then a title line and eight lines.
constexpr int kTotalGap = 40;
constexpr int kTotalLines = 8;

FontRole FontOf(Art art) {
    return art == Art::Sektion ? FontRole::Row : FontRole::Detail;
}

int StepOf(const AuszeichnungZeile& z) {
    return (z.art == Art::Sektion ? kSektionStep : kZeileStep) + (z.letzte ? kSektionGap : 0);
}

std::string SektionText(const AuszeichnungSektion& s) {
    return s.sektion ? layout::U(s.sektion->name) : "Ohne Sektion";
}

// A further sheet that goes on inside a section names the section, and the course when
// it goes on inside one.
std::string Titel(const AuszeichnungenDruck& druck, const Sheet& sheet) {
    std::string titel = "Auszeichnungen";
    if (sheet.number == 1 || sheet.first >= druck.zeilen.size()) return titel;
    const AuszeichnungZeile& z = druck.zeilen[sheet.first];
    if (z.art == Art::Sektion) return titel;
    titel += ": " + SektionText(*z.sektion);
    if (z.art == Art::Schuetze) titel += ", " + KursBezeichnung(z.kurs->kurs);
    return titel;
}

}  // namespace

const AuszeichnungenDruck& PrintData::Auszeichnungen() const {
    if (!auszeichnungen_)
        auszeichnungen_ = std::make_shared<const AuszeichnungenDruck>(doc_, rankings_);
    return *auszeichnungen_;
}

ListShape AuszeichnungenShape(const PrintData& data) {
    const std::vector<AuszeichnungZeile>& zeilen = data.Auszeichnungen().zeilen;
    // A section's and a course's line stay on the sheet of their first shooter: their
    // depth reaches down to the end of the line after them.
    std::vector<int> depth(zeilen.size());
    for (size_t i = zeilen.size(); i-- > 0;) {
        const AuszeichnungZeile& z = zeilen[i];
        const bool heading = (z.art == Art::Sektion || z.art == Art::Kurs) && !z.letzte;
        depth[i] =
            heading && i + 1 < zeilen.size() ? StepOf(z) + depth[i + 1] : LineHeight(FontOf(z.art));
    }
    ListShape shape;
    shape.rows = zeilen.size();
    shape.advance = [&zeilen](size_t i) { return StepOf(zeilen[i]); };
    shape.depth = [depth = std::move(depth)](size_t i) { return depth[i]; };
    shape.trailerGap = kTotalGap;
    shape.trailerDepth =
        kSektionStep + (kTotalLines - 1) * kZeileStep + LineHeight(FontRole::Detail);
    shape.trailerAtHeadings = true;
    return shape;
}

void PrintAuszeichnungen(PageCanvas& canvas, const PrintData& data, const Sheet& sheet) {
    const AuszeichnungenDruck& druck = data.Auszeichnungen();
    layout::LayoutFonts fonts(canvas);
    const int h = layout::DrawTitle(canvas, fonts, sheet, Titel(druck, sheet));
    if (sheet.first < sheet.last) {
        canvas.DrawRule(h);
        fonts.Select(FontRole::Small);
        canvas.Text(0, h, "Sektion, Kurs");
        canvas.TextRight(kRangRight, h, "Rang");
        canvas.Text(kNameX, h, "Name");
        canvas.TextCenter(kJahrgangX, h, "Jahrgang");
        canvas.TextCenter(kPunkteX, h, "Punkte");
        canvas.TextRight(kPageRight, h, "Anzahl");
    }
    int y = h - 80;
    for (size_t i = sheet.first; i < sheet.last && i < druck.zeilen.size(); ++i) {
        const AuszeichnungZeile& z = druck.zeilen[i];
        fonts.Select(FontOf(z.art));
        switch (z.art) {
            case Art::Sektion:
                layout::FitLeft(canvas, 0, y, SektionText(*z.sektion), kSektionEnd);
                canvas.TextRight(kPageRight, y, NumberCell(z.sektion->Anzahl()));
                break;
            case Art::Keine:
                canvas.Text(kKursX, y, "keine Auszeichnung");
                break;
            case Art::Kurs:
                canvas.Text(kKursX, y, KursBezeichnung(z.kurs->kurs));
                canvas.TextRight(kPageRight, y,
                                 NumberCell(static_cast<int>(z.kurs->schuetzen.size())));
                break;
            case Art::Schuetze: {
                const _schuetze& s = *z.schuetze->schuetze;
                layout::DrawRank(canvas, z.schuetze->position, y, kRangRight);
                layout::FitLeft(canvas, kNameX, y, layout::U(NameCell(s)), kNameEnd);
                if (s.birthdate.valid) canvas.TextCenter(kJahrgangX, y, NumberCell(s.Jahrgang()));
                canvas.TextCenter(kPunkteX, y, NumberCell(s.punkte));
                break;
            }
        }
        y -= StepOf(z);
    }
    if (!sheet.trailer) return;

    // The totals of all sections: courses 1 to 6 as the statistics count them, then the
    // youth, whom the statistics leave out.
    const Auszeichnungsliste& liste = druck.liste;
    y = sheet.trailerTop;
    fonts.Select(FontRole::Row);
    canvas.Text(0, y, "Total aller Sektionen");
    canvas.TextRight(kPageRight, y, NumberCell(liste.Total()));
    y -= kSektionStep;
    fonts.Select(FontRole::Detail);
    auto line = [&](const std::string& label, int count) {
        canvas.Text(kKursX, y, label);
        canvas.TextRight(kPageRight, y, NumberCell(count));
        y -= kZeileStep;
    };
    for (int k = 0; k < 6; ++k) line(KursBezeichnung(k + 1), liste.kurse[static_cast<size_t>(k)]);
    line("1. bis 6. Kurs (wie in der Statistik)", liste.KurseTotal());
    line(KursBezeichnung(kKursJugend), liste.jugend);
}

}  // namespace korvane
