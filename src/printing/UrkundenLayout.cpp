#include "printing/UrkundenLayout.h"

#include <initializer_list>
#include <vector>

#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "printing/LayoutHelpers.h"
#include "printing/PageCanvas.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

using layout::U;

// The printable bottom of an A4 sheet with 5 mm margins, for a canvas without one.
constexpr int kA4Bottom = -2870;
// The frame: 9 mm from the sheet's sides (x = 0 lies 6 mm from the left edge) and from
// the printable area's top and bottom; A5 certificates keep 9 mm from the cut too.
constexpr int kFrameLeft = 30;
constexpr int kFrameRight = kPageRight;
constexpr int kFrameTop = -40;
constexpr int kCutMargin = 90;
constexpr int kOuterLine = 8;
constexpr int kInnerLine = 3;
constexpr int kInnerInset = 30;
constexpr int kMitte = (kFrameLeft + kFrameRight) / 2;
// Texts fit between the inner frame's sides with 5 mm to spare.
constexpr int kTextBreite = kFrameRight - kFrameLeft - 2 * (kInnerInset + 50);
// The lines' tops are set for an A5 certificate's height and stretched to an A4 one.
constexpr int kA5Hoehe = 1255;

struct Box {
    int top;
    int bottom;
};

void DrawRect(PageCanvas& canvas, int left, int top, int right, int bottom, int width) {
    canvas.DrawLine(left, top, right, top, width);
    canvas.DrawLine(right, top, right, bottom, width);
    canvas.DrawLine(right, bottom, left, bottom, width);
    canvas.DrawLine(left, bottom, left, top, width);
}

void DrawFrame(PageCanvas& canvas, const Box& box) {
    DrawRect(canvas, kFrameLeft, box.top, kFrameRight, box.bottom, kOuterLine);
    DrawRect(canvas, kFrameLeft + kInnerInset, box.top - kInnerInset, kFrameRight - kInnerInset,
             box.bottom + kInnerInset, kInnerLine);
    // A small square in each corner between the two lines.
    constexpr int kEcke = kInnerInset / 2;
    for (const int x : {kFrameLeft + kEcke, kFrameRight - kEcke})
        for (const int y : {box.top - kEcke, box.bottom + kEcke})
            canvas.DrawLine(x - 6, y, x + 6, y, 12);
}

// The next larger font, which the A4 certificate tries first.
FontRole Larger(FontRole role) {
    switch (role) {
        case FontRole::Small:
            return FontRole::Detail;
        case FontRole::Detail:
            return FontRole::Row;
        case FontRole::Row:
            return FontRole::Subtitle;
        case FontRole::Subtitle:
            return FontRole::Title;
        case FontRole::Title:
        case FontRole::Urkunde:
            break;
    }
    return FontRole::Urkunde;
}

// Draws the texts of one certificate centred on it.
struct Writer {
    PageCanvas& canvas;
    layout::LayoutFonts fonts;
    bool larger;  // A4: every text tries the next larger font first
    Writer(PageCanvas& c, bool l) : canvas(c), fonts(c), larger(l) {}
    void Centred(int y, const std::string& text, std::initializer_list<FontRole> roles);
};

// The text in the first of the fonts it fits in, or cut to fit in the last.
void Writer::Centred(int y, const std::string& text, std::initializer_list<FontRole> roles) {
    if (text.empty()) return;
    std::vector<FontRole> chain(roles);
    if (larger && chain.front() != FontRole::Urkunde)
        chain.insert(chain.begin(), Larger(chain.front()));
    for (const FontRole role : chain) {
        fonts.Select(role);
        if (canvas.TextWidth(text) <= kTextBreite) {
            canvas.TextCenter(kMitte, y, text);
            return;
        }
    }
    canvas.TextCenter(kMitte, y, FitText(canvas, text, kTextBreite));
}

std::string EventZeile(const CKVDoc& doc) {
    const std::string verein = U(doc.verein);
    const std::string datum = U(doc.datum);
    if (verein.empty() || datum.empty()) return verein + datum;
    return verein + ", " + datum;
}

std::string RangZeile(const Urkunde& u) {
    std::string text = u.jugend ? "in der Einzelrangliste Jugendliche" : "in der Einzelrangliste";
    const int kurs = u.schuetze->kurs;
    if (!u.jugend && kurs >= 1 && kurs < kKursJugend)
        text += Format(" (%d. Rang im %d. Kurs)", u.kursRang, kurs);
    return text;
}

void DrawUrkunde(PageCanvas& canvas, const CKVDoc& doc, const Urkunde& u, const Box& box,
                 UrkundenFormat format) {
    DrawFrame(canvas, box);
    const double stretch = static_cast<double>(box.top - box.bottom) / kA5Hoehe;
    auto at = [&](int offset) { return box.top - static_cast<int>(offset * stretch); };
    const _schuetze& s = *u.schuetze;
    Writer w(canvas, format == UrkundenFormat::A4);

    w.Centred(at(130), "Urkunde", {FontRole::Urkunde});
    const int strich = at(130) - 190;
    canvas.DrawLine(kMitte - 300, strich, kMitte + 300, strich, kInnerLine);
    const std::string bezirk = DistrictNameByCode(doc.county);
    if (!bezirk.empty())
        w.Centred(at(390), "Bezirksschützenverband " + bezirk,
                  {FontRole::Row, FontRole::Detail, FontRole::Small});
    w.Centred(at(450), Format("Korvane %d", doc.jahr), {FontRole::Subtitle});
    w.Centred(at(520), EventZeile(doc), {FontRole::Detail, FontRole::Small});

    w.Centred(at(630), U(s.vorname) + " " + U(s.name),
              {FontRole::Title, FontRole::Subtitle, FontRole::Row});
    if (const _sektion* sektion = doc.FindSektion(s.sektion))
        w.Centred(at(735), U(sektion->name), {FontRole::Row, FontRole::Detail, FontRole::Small});
    w.Centred(at(790), KursBezeichnung(s.kurs), {FontRole::Row});

    w.Centred(at(880), Format("%zu. Rang", u.position + 1), {FontRole::Title});
    w.Centred(at(975), RangZeile(u), {FontRole::Detail, FontRole::Small});
    w.Centred(at(1045), Format("%d Punkte", s.punkte), {FontRole::Subtitle});
    if (HasKranz(doc, s)) w.Centred(at(1120), "mit Kranzauszeichnung", {FontRole::Row});
}

}  // namespace

void PrintUrkunden(const CKVDoc& doc, const std::vector<Urkunde>& urkunden, UrkundenFormat format,
                   PageCanvas& canvas) {
    const int bottom = canvas.PrintableBottom() < 0 ? canvas.PrintableBottom() : kA4Bottom;
    const int frameBottom = bottom - kFrameTop;
    if (format == UrkundenFormat::A4) {
        for (const Urkunde& u : urkunden) {
            DrawUrkunde(canvas, doc, u, Box{kFrameTop, frameBottom}, format);
            canvas.EndPage();
        }
        return;
    }
    // Two to a sheet: the cut halves the printable area, which printers centre on the
    // sheet.
    const int cut = bottom / 2;
    for (size_t i = 0; i < urkunden.size(); i += 2) {
        DrawUrkunde(canvas, doc, urkunden[i], Box{kFrameTop, cut + kCutMargin}, format);
        if (i + 1 < urkunden.size()) {
            DrawUrkunde(canvas, doc, urkunden[i + 1], Box{cut - kCutMargin, frameBottom}, format);
            // Cut marks at the sheet's sides.
            canvas.DrawLine(kFrameLeft - 30, cut, kFrameLeft, cut, 2);
            canvas.DrawLine(kFrameRight, cut, kFrameRight + 30, cut, 2);
        }
        canvas.EndPage();
    }
}

}  // namespace korvane
