#include "printing/UrkundenLayout.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "printing/LayoutHelpers.h"
#include "printing/PageCanvas.h"
#include "printing/PageOverflow.h"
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
}

// The next larger font, which the A4 certificate tries first.
FontRole Larger(FontRole role) {
    switch (role) {
        case FontRole::Compact:
            return FontRole::Small;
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
    void Centred(int y, const std::string& text, std::initializer_list<FontRole> roles) {
        Lines(y, y, text, roles);
    }
    // The text on one line at `y` in the first of the fonts it fits in; where it does not
    // fit a font on one line but does on two, on two lines from `y2` in that font before
    // a smaller one is tried; cut to fit in the last. Returns the bottom of what it drew.
    int Lines(int y, int y2, const std::string& text, std::initializer_list<FontRole> roles);

private:
    std::vector<FontRole> Chain(std::initializer_list<FontRole> roles) const;
    // The text cut in two at a space (left out) or after a hyphen (kept) so that the wider
    // half is as narrow as can be, in the font selected; nothing when no cut fits both.
    std::optional<std::pair<std::string, std::string>> TwoLines(const std::string& text);
};

std::vector<FontRole> Writer::Chain(std::initializer_list<FontRole> roles) const {
    std::vector<FontRole> chain(roles);
    if (larger && chain.front() != FontRole::Urkunde)
        chain.insert(chain.begin(), Larger(chain.front()));
    return chain;
}

std::optional<std::pair<std::string, std::string>> Writer::TwoLines(const std::string& text) {
    std::optional<std::pair<std::string, std::string>> best;
    int narrowest = kTextBreite + 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && text[i] != '-') continue;
        std::string first = text.substr(0, text[i] == '-' ? i + 1 : i);
        std::string second = text.substr(i + 1);
        if (first.empty() || second.empty()) continue;
        const int wider = std::max(canvas.TextWidth(first), canvas.TextWidth(second));
        if (wider < narrowest) {
            narrowest = wider;
            best.emplace(std::move(first), std::move(second));
        }
    }
    return best;
}

int Writer::Lines(int y, int y2, const std::string& text, std::initializer_list<FontRole> roles) {
    if (text.empty()) return y;
    const std::vector<FontRole> chain = Chain(roles);
    // The A4 certificate's larger font is for a text that fits it on one line.
    const size_t larger = chain.size() - roles.size();
    for (size_t i = 0; i < chain.size(); ++i) {
        const FontRole role = chain[i];
        fonts.Select(role);
        if (canvas.TextWidth(text) <= kTextBreite) {
            canvas.TextCenter(kMitte, y, text);
            return y - LineHeight(role);
        }
        if (y2 == y || i < larger) continue;
        if (const auto halves = TwoLines(text)) {
            canvas.TextCenter(kMitte, y2, halves->first);
            canvas.TextCenter(kMitte, y2 - LineHeight(role), halves->second);
            return y2 - 2 * LineHeight(role);
        }
    }
    canvas.TextCenter(kMitte, y, FitText(canvas, text, kTextBreite));
    return y - LineHeight(chain.back());
}

std::string EventZeile(const CKVDoc& doc) {
    const std::string verein = U(doc.verein);
    const std::string datum = U(doc.datum);
    if (verein.empty() || datum.empty()) return verein + datum;
    return verein + ", " + datum;
}

// The big rank and the small line beneath it. The first of each course are ranked in
// their course: that is the big rank, the rank in the list the small line.
std::pair<std::string, std::string> RangZeilen(const Urkunde& u, UrkundenSatz satz) {
    const std::string liste =
        u.jugend ? "in der Einzelrangliste Jugendliche" : "in der Einzelrangliste";
    const int kurs = u.schuetze->kurs;
    const bool imKurs = !u.jugend && kurs >= 1 && kurs < kKursJugend;
    if (imKurs && satz == UrkundenSatz::ErsteJeKurs)
        return {Format("%d. Rang im %d. Kurs", u.kursRang, kurs),
                Format("%zu. Rang ", u.position + 1) + liste};
    std::string klein = liste;
    if (imKurs) klein += Format(" (%d. Rang im %d. Kurs)", u.kursRang, kurs);
    return {Format("%zu. Rang", u.position + 1), klein};
}

void DrawUrkunde(PageCanvas& canvas, const CKVDoc& doc, const Urkunde& u, const Box& box,
                 const UrkundenWahl& wahl) {
    DrawFrame(canvas, box);
    const double stretch = static_cast<double>(box.top - box.bottom) / kA5Hoehe;
    auto at = [&](int offset) { return box.top - static_cast<int>(offset * stretch); };
    const _schuetze& s = *u.schuetze;
    Writer w(canvas, wahl.format == UrkundenFormat::A4);

    w.Centred(at(130), "Urkunde", {FontRole::Urkunde});
    const int strich = at(130) - 190;
    canvas.DrawLine(kMitte - 300, strich, kMitte + 300, strich, kInnerLine);
    const std::string bezirk = DistrictNameByCode(doc.county);
    if (!bezirk.empty())
        w.Centred(at(390), "Bezirksschützenverband " + bezirk,
                  {FontRole::Row, FontRole::Detail, FontRole::Small});
    w.Centred(at(450), wahl.titel.empty() ? UrkundenTitel(doc) : wahl.titel,
              {FontRole::Subtitle, FontRole::Row, FontRole::Detail});
    w.Centred(at(520), EventZeile(doc), {FontRole::Detail, FontRole::Small});

    // A name too long for a line takes two, higher up, before its font gets smaller; the
    // section and the course make way beneath it.
    const int nameUnten = w.Lines(at(630), at(575), U(s.vorname) + " " + U(s.name),
                                  {FontRole::Title, FontRole::Subtitle, FontRole::Row});
    const int platz = std::max(0, at(735) - (nameUnten - static_cast<int>(10 * stretch)));
    if (const _sektion* sektion = doc.FindSektion(s.sektion))
        w.Centred(at(735) - platz, U(sektion->name),
                  {FontRole::Row, FontRole::Detail, FontRole::Small});
    w.Centred(at(790) - platz, KursBezeichnung(s.kurs), {FontRole::Row});

    const auto [rang, rangZeile] = RangZeilen(u, wahl.satz);
    w.Centred(at(880), rang, {FontRole::Title});
    w.Centred(at(975), rangZeile, {FontRole::Detail, FontRole::Small});
    w.Centred(at(1045), Format(s.punkte == 1 ? "%d Punkt" : "%d Punkte", s.punkte),
              {FontRole::Subtitle});
    if (HasKranz(doc, s)) w.Centred(at(1120), "mit Kranzauszeichnung", {FontRole::Row});
}

}  // namespace

void PrintUrkunden(const CKVDoc& doc, const std::vector<Urkunde>& urkunden,
                   const UrkundenWahl& wahl, PageCanvas& canvas) {
    const UrkundenFormat format = wahl.format;
    const int bottom = canvas.PrintableBottom() < 0 ? canvas.PrintableBottom() : kA4Bottom;
    const int frameBottom = bottom - kFrameTop;
    if (format == UrkundenFormat::A4) {
        for (const Urkunde& u : urkunden) {
            DrawUrkunde(canvas, doc, u, Box{kFrameTop, frameBottom}, wahl);
            canvas.EndPage();
        }
        return;
    }
    // Two to a sheet: the cut halves the printable area, which printers centre on the
    // sheet.
    const int cut = bottom / 2;
    for (size_t i = 0; i < urkunden.size(); i += 2) {
        DrawUrkunde(canvas, doc, urkunden[i], Box{kFrameTop, cut + kCutMargin}, wahl);
        if (i + 1 < urkunden.size()) {
            DrawUrkunde(canvas, doc, urkunden[i + 1], Box{cut - kCutMargin, frameBottom}, wahl);
            // Cut marks at the sheet's sides.
            canvas.DrawLine(kFrameLeft - 30, cut, kFrameLeft, cut, 2);
            canvas.DrawLine(kFrameRight, cut, kFrameRight + 30, cut, 2);
        }
        canvas.EndPage();
    }
}

}  // namespace korvane
