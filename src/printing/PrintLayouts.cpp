/*
 * Lays out and draws the printed ranking lists, the section sheet and the statistics block.
 * PrintData wraps the document and its rankings, indexes sections and groups by id, and builds its
 * group members, section positions and column width choice on first use. Each *Shape function
 * gives a list's row count, per-row advance and depth, and trailer size; pagination cuts sheets
 * from that shape. The matching Print* function then draws one Sheet's rows from sheet.first to
 * sheet.last and its trailer at sheet.trailerTop. A shape's steps must equal the y steps its
 * Print* function takes, or rows overrun the sheet; y falls down the page.
 */
#include "printing/PrintLayouts.h"

#include <algorithm>

#include "core/District.h"
#include "core/Text.h"
#include "lists/RanglistenZeilen.h"
#include "lists/Teilnehmerliste.h"
#include "printing/FontMetrics.h"
#include "printing/LayoutHelpers.h"
#include "printing/PageOverflow.h"
#include "scoring/Resultate.h"
#include "scoring/Statistik.h"

namespace korvane {

using layout::DrawRank;
using layout::DrawTitle;
using layout::FitLeft;
using layout::kGap;
using layout::LayoutFonts;
using layout::U;

namespace {

// Each name column ends kGap before the column that follows it, so FitLeft shortens a long name
// before it reaches the figures on its right.
constexpr int kSektionenNameEnd = 953 - kGap;         // three digits right-aligned at 1020
constexpr int kEinzelNameEnd = 711 - kGap;            // a year centred at 750
constexpr int kEinzelSektionEnd = 1571 - kGap;        // three digits centred at 1600
constexpr int kLeiterNameEnd = 600 - kGap;            // the year at 600
constexpr int kLeiterSektionEnd = 1471 - kGap;        // three digits centred at 1500
constexpr int kGruppeX = 800;                         // the group's own place
constexpr int kGruppeNameEnd = 1300 - kGap;           // the results from 1300
constexpr int kGruppeNameEndErweitert = 1750 - kGap;  // the points at 1750
constexpr int kMitgliedNameEnd = 1375 - kGap;         // three digits centred at 1400
// The simple group list's member results: the narrow columns hold two digits; three
// digits need the wide ones, right-aligned.
constexpr int kResultX = 1300;
// Member k of a group prints at kResultX + k * 60, so the third member (k = 2) starts at 1420; in
// wide mode it ends at 1370 + 2 * 90 = 1550.
constexpr int kResultStep = 60;
constexpr int kWideResultRight = 1370;
constexpr int kWideResultStep = 90;

// The birth year, or nothing without a birth date.
std::string JahrgangCell(const _schuetze& s) {
    // The empty string lets a caller draw the cell without checking; the list printers check
    // birthdate.valid themselves and skip it.
    return s.birthdate.valid ? NumberCell(s.Jahrgang()) : std::string();
}

// Names joined by commas after a lead text, broken into lines of at most `width` in
// the detail font.
std::vector<std::string> WrapNames(const std::string& lead, const std::vector<std::string>& names,
                                   int width) {
    // Every line but the last ends with a comma. With lead "L: " and names A and B, if "L: A, B"
    // is wider than `width`, the lines are "L: A," and "B".
    std::vector<std::string> lines;
    std::string line = lead;
    bool first = true;
    for (const std::string& name : names) {
        std::string next = line + (first ? "" : ", ") + name;
        // The first name is never measured, so it always joins the lead even when that line is too
        // wide; the drawing's FitLeft then shortens it.
        if (!first && MeasureText(FontRole::Detail, next) > width) {
            lines.push_back(line + ",");
            next = name;
        }
        line = std::move(next);
        first = false;
    }
    lines.push_back(line);
    return lines;
}

// The notes are drawn from x = 100 in the ranked list, so wrapping at kPageRight - 100 keeps a
// wrapped line inside the page.
constexpr int kHinweisWidth = kPageRight - 100;

// An empty result means no note. SektionenShape then adds no note depth, and PrintSektionen draws
// no note lines.
std::vector<std::string> HinweisLines(const PrintData& data) {
    std::vector<std::string> names;
    for (const _sektion* s : data.OhneKursbestand()) names.push_back(U(s->name));
    if (names.empty()) return {};
    return WrapNames("Ohne Sektionsblatt, da Kursbestand 0 trotz Teilnehmern: ", names,
                     kHinweisWidth);
}

// Declared ahead because PrintStatistik, defined before this function's body, calls it.
void DrawStatistik(PageCanvas& canvas, LayoutFonts& fonts, const PrintData& data, int y);

// Lines of the section sheet's summary below its first line.
int SummaryLines(const CKVDoc& doc) {
    // The seven lines are the four shared summary lines plus the three points lines that
    // PrintSektionsblatt adds for this county. Both counts must match the lines that function
    // draws after its first one.
    return doc.county == kCountyQuarnholt ? 7 : 4;
}

}  // namespace

// The maps point into the rankings' vectors, so the rankings must stay unchanged while this object
// lives. try_emplace keeps the first record for a repeated id. Groups with id 0 are left out, so
// Gruppe(0) finds nothing.
PrintData::PrintData(const CKVDoc& doc, const Rankings& rankings) : doc_(doc), rankings_(rankings) {
    for (const _sektion& s : rankings.sektionen) sektionen_.try_emplace(s.id, &s);
    for (const _gruppe& g : rankings.gruppen)
        if (g.id != 0) gruppen_.try_emplace(g.id, &g);
}

const _sektion* PrintData::FindSektion(int id) const {
    auto it = sektionen_.find(id);
    return it == sektionen_.end() ? nullptr : it->second;
}

// Returns a reference to the empty_ member for an unknown id, so the reference stays valid for the
// caller.
const std::string& PrintData::SektionName(int id) const {
    const _sektion* s = FindSektion(id);
    return s ? s->name : empty_;
}

const _gruppe* PrintData::Gruppe(int id) const {
    auto it = gruppen_.find(id);
    return it == gruppen_.end() ? nullptr : it->second;
}

// Index 0 holds the adult members and index 1 the youth members; each map is built once, on its
// first request. Id 0 and unknown ids both give the shared empty list.
const std::vector<const _schuetze*>& PrintData::Members(int gruppeId, bool jugend) const {
    const int k = jugend ? 1 : 0;
    if (!membersBuilt_[k]) {
        membersBuilt_[k] = true;
        members_[k] = GruppenMitglieder(doc_, rankings_, jugend);
    }
    static const std::vector<const _schuetze*> kNone;
    auto it = members_[k].find(gruppeId);
    return gruppeId == 0 || it == members_[k].end() ? kNone : it->second;
}

// Built once for all sections. Each section's list holds indices into Orders().einzel in ascending
// order, only for positions that resolve to a shooter. The sheet uses these indices both to find
// its rows and to print their overall ranks.
const std::vector<size_t>& PrintData::SektionPositions(int sektionId) const {
    if (!positionenBuilt_) {
        positionenBuilt_ = true;
        const std::vector<int>& order = Orders().einzel;
        for (size_t i = 0; i < order.size(); ++i)
            if (const _schuetze* s = RankedRecord(doc_.Schuetzen(), order[i]))
                positionen_[s->sektion].push_back(i);
    }
    static const std::vector<size_t> kNone;
    auto it = positionen_.find(sektionId);
    return it == positionen_.end() ? kNone : it->second;
}

// wide_[k] is -1 until computed, then 0 or 1. One member result whose cell is longer than two
// characters switches the whole list to the wide columns, on every sheet.
bool PrintData::WideResults(bool jugend) const {
    const int k = jugend ? 1 : 0;
    if (wide_[k] < 0) {
        wide_[k] = 0;
        const std::vector<int>& order = jugend ? Orders().gruppenJugend : Orders().gruppen;
        for (int pos : order)
            if (const _gruppe* g = RankedRecord(rankings_.gruppen, pos))
                for (const _schuetze* s : Members(g->id, jugend))
                    if (NumberCell(s->punkte).size() > 2) wide_[k] = 1;
    }
    return wide_[k] == 1;
}

// Returns, in document order, the sections with a course count of 0 that still have at least one
// course participant with points.
std::vector<const _sektion*> PrintData::OhneKursbestand() const {
    // Competitors as the section result counts them: course participants with points.
    std::unordered_map<int, int> teilnehmer;
    for (const auto& s : doc_.Schuetzen())
        if (IsKursteilnehmer(*s) && s->punkte > 0) ++teilnehmer[s->sektion];
    std::vector<const _sektion*> out;
    for (const auto& s : doc_.Sektionen())
        if (s->kursbestand == 0 && teilnehmer.contains(s->id)) out.push_back(s.get());
    return out;
}

namespace {

// The sections a list walks and whether position i draws a row: the ranked list shows
// the computed figures, the plain one (the entry list) the stored ones.
struct SektionenWalk {
    // In ranked mode the walk follows the section ranking; otherwise it follows document order.
    // At() returns null for a position that draws no row: an unresolved ranking entry, or a ranked
    // section with no competitors.
    const PrintData& data;
    bool ranked;
    size_t Count() const {
        return ranked ? data.Orders().sektionen.size() : data.Doc().SektionCount();
    }
    const _sektion* At(size_t i) const {
        const _sektion* s = ranked
                                ? RankedRecord(data.Ranks().sektionen, data.Orders().sektionen[i])
                                : &data.Doc().SektionAt(i);
        return !s || (ranked && s->wettkampf == 0) ? nullptr : s;
    }
};

}  // namespace

// The 70 per drawn row matches PrintSektionen's y step, and null positions take no room. The
// trailer is the Total line plus the rate 70 below it. With notes it is 170 to the first note line
// plus 50 per further line, so three lines need 170 + 100 + the detail line height.
ListShape SektionenShape(const PrintData& data, bool ranked, bool hinweis) {
    const SektionenWalk walk{data, ranked};
    ListShape shape = UniformRows(walk.Count(), 70, LineHeight(FontRole::Row),
                                  [walk](size_t i) { return walk.At(i) != nullptr; });
    if (ranked) {
        shape.trailerWithRow = true;
        shape.trailerGap = 50;
        shape.trailerDepth = 70 + LineHeight(FontRole::Row);
        const size_t lines = hinweis ? HinweisLines(data).size() : 0;
        if (lines > 0)
            shape.trailerDepth =
                170 + static_cast<int>(lines - 1) * 50 + LineHeight(FontRole::Detail);
    }
    return shape;
}

// An unknown section gives an empty shape, and PrintSektionsblatt draws nothing for it. Every
// position is a row, 50 apart, as drawn. The summary of 4 lines below the first takes 200 + the
// detail line height.
ListShape SektionsblattShape(const PrintData& data, int sektionId) {
    const CKVDoc& doc = data.Doc();
    const _sektion* sektion = data.FindSektion(sektionId);
    if (!sektion) return ListShape{};
    // Its rows are the section's shooters, counted along the individual ranking.
    ListShape shape = UniformRows(data.SektionPositions(sektion->id).size(), 50,
                                  LineHeight(FontRole::Detail), [](size_t) { return true; });
    shape.trailerGap = 100;
    shape.trailerDepth = SummaryLines(doc) * 50 + LineHeight(FontRole::Detail);
    shape.trailerWithRow = true;
    return shape;
}

// A position without a group counts as -1 members, so it takes no room, and PrintGruppen skips it
// without moving y. In the extended list, a group with 3 members advances 50 + 105 + 30 = 185,
// exactly the y steps PrintGruppen takes. Its depth ends at the last member's line: 50 + 70 + the
// small line height.
ListShape GruppenShape(const PrintData& data, bool extended, bool jugend) {
    const std::vector<int>& order = jugend ? data.Orders().gruppenJugend : data.Orders().gruppen;
    ListShape shape;
    shape.rows = order.size();
    auto members = [&data, &order, jugend](size_t i) -> int {
        const _gruppe* g = RankedRecord(data.Ranks().gruppen, order[i]);
        if (!g) return -1;
        return static_cast<int>(data.Members(g->id, jugend).size());
    };
    if (extended) {
        shape.advance = [members](size_t i) {
            const int m = members(i);
            return m < 0 ? 0 : 50 + m * 35 + 30;
        };
        shape.depth = [members](size_t i) {
            const int m = members(i);
            if (m < 0) return 0;
            return m == 0 ? LineHeight(FontRole::Row)
                          : 50 + (m - 1) * 35 + LineHeight(FontRole::Small);
        };
    } else {
        shape.advance = [members](size_t i) { return members(i) < 0 ? 0 : 70; };
        shape.depth = [members](size_t i) {
            return members(i) < 0 ? 0 : LineHeight(FontRole::Row);
        };
    }
    SetCapacity(shape, !extended ? RowLayout::GruppenEinfach
                       : jugend  ? RowLayout::GruppenErweitertJugend
                                 : RowLayout::GruppenErweitert);
    return shape;
}

// Only the adult list carries the statistics trailer. 1110 must equal DrawStatistik's drop from
// its title to the second table's Total line, which is 610 + 100 * (Statistik::kKurse - 1).
ListShape EinzelShape(const PrintData& data, bool jugend) {
    const CKVDoc& doc = data.Doc();
    const std::vector<int>& order = jugend ? data.Orders().einzelJugend : data.Orders().einzel;
    ListShape shape = UniformRows(
        order.size(), 50, LineHeight(FontRole::Detail),
        [&doc, &order](size_t i) { return RankedRecord(doc.Schuetzen(), order[i]) != nullptr; });
    SetCapacity(shape, RowLayout::Einzel);
    if (!jugend) {
        shape.trailerGap = 200;
        shape.trailerDepth = 1110 + LineHeight(FontRole::Detail);
        shape.trailerAtHeadings = true;
    }
    return shape;
}

// The advance stays 50 even for a missing shooter, because PrintLeiter lowers y for every
// position; only the depth drops to 0.
ListShape LeiterShape(const PrintData& data) {
    const CKVDoc& doc = data.Doc();
    const std::vector<int>& order = data.Orders().leiter;
    ListShape shape;
    shape.rows = order.size();
    // Every position moves on, also one whose shooter is missing.
    shape.advance = [](size_t) { return 50; };
    shape.depth = [&doc, &order](size_t i) {
        return RankedRecord(doc.Schuetzen(), order[i]) ? LineHeight(FontRole::Detail) : 0;
    };
    SetCapacity(shape, RowLayout::Leiter);
    return shape;
}

// Each field is zero-padded to a fixed width, with a four-digit year.
std::string StandText(const DateTime& stand) {
    return Format("Stand: %02d.%02d.%04d %02d:%02d", stand.day, stand.month, stand.year, stand.hour,
                  stand.minute);
}

// Draws the two header lines above the list, at y = -50 and y = -95. With a valid print time, the
// page label is right-aligned to 940 and the time starts at 1010, so the pair sits about the
// middle. Otherwise the label alone is centred at 975. The date is first fitted to half the page
// width; the organiser line gets the remaining width less two gaps.
void PrintHeader(PageCanvas& canvas, const CKVDoc& doc, const Sheet& sheet,
                 const std::optional<DateTime>& stand) {
    FontScope font(canvas, FontRole::Small);
    canvas.Text(0, -50, "Bezirksschützenverband " + DistrictNameByCode(doc.county));
    canvas.TextRight(kPageRight, -50, Format("Korvane %d", doc.jahr));
    // Sheet and print time in the middle, so that lists pinned up during the day can be
    // told apart. A sheet of no known count (content that fell off a page) names none.
    const std::string seite =
        sheet.count > 0 ? Format("Seite %d von %d", sheet.number, sheet.count) : std::string();
    if (stand && stand->valid) {
        if (!seite.empty()) canvas.TextRight(940, -50, seite);
        canvas.Text(1010, -50, StandText(*stand));
    } else if (!seite.empty()) {
        canvas.TextCenter(975, -50, seite);
    }
    const std::string datum = FitText(canvas, U(doc.datum), kPageRight / 2);
    FitLeft(canvas, 0, -95, "Durchführende Sektion: " + U(doc.verein),
            kPageRight - canvas.TextWidth(datum) - 2 * kGap);
    canvas.TextRight(kPageRight, -95, datum);
}

void PrintKeineEintraege(PageCanvas& canvas) {
    FontScope font(canvas, FontRole::Detail);
    canvas.Text(100, kFirstRowY, "Keine Einträge in dieser Liste.");
}

// Headings appear on the first sheet and on any sheet with rows. Skipped sections leave no gap,
// since y moves only for drawn rows, as the shape assumes. DrawRank gets the list position i.
void PrintSektionen(PageCanvas& canvas, const PrintData& data, const Sheet& sheet, bool ranked,
                    bool hinweis) {
    const SektionenWalk walk{data, ranked};
    LayoutFonts fonts(canvas);
    const int h = DrawTitle(canvas, fonts, sheet, ranked ? "Rangliste Sektionen" : "Sektionen");
    const int nameX = ranked ? 100 : 20;

    const size_t count = walk.Count();
    if (sheet.number == 1 || sheet.first < sheet.last) {
        canvas.DrawRule(h);
        fonts.Select(FontRole::Small);
        canvas.Text(nameX, h, "Sektion");
        canvas.TextCenter(1000, h, "Kursbestand");
        canvas.TextCenter(1250, h, "Teilnehmer");
        canvas.TextCenter(1500, h, "Zählresultate");
        if (ranked) canvas.TextRight(1900, h, "Punkte");
    }

    fonts.Select(FontRole::Row);
    int y = h - 80;
    for (size_t i = sheet.first; i < sheet.last && i < count; ++i) {
        const _sektion* s = walk.At(i);
        if (!s) continue;
        if (ranked) DrawRank(canvas, i, y);
        FitLeft(canvas, nameX, y, U(s->name), kSektionenNameEnd);
        canvas.TextRight(1020, y, NumberCell(s->kursbestand));
        canvas.TextRight(1270, y, NumberCell(s->wettkampf));
        canvas.TextRight(1520, y, NumberCell(s->zaehlresultate));
        if (ranked) canvas.TextRight(1900, y, Format("%.3f", s->resultat));
        y -= 70;
    }
    if (ranked && sheet.trailer) {
        // The totals count every section of the list, on whichever sheet it stands.
        int kursbestand = 0;
        int wettkampf = 0;
        for (size_t i = 0; i < count; ++i)
            if (const _sektion* s = walk.At(i)) {
                kursbestand += s->kursbestand;
                wettkampf += s->wettkampf;
            }
        y = sheet.trailerTop;
        canvas.Text(nameX, y, "Total");
        canvas.TextRight(1020, y, NumberCell(kursbestand));
        canvas.TextRight(1270, y, NumberCell(wettkampf));
        y -= 70;
        // Without course participants the rate is 0.00 %.
        const double quote = kursbestand == 0 ? 0.0 : wettkampf * 100.0 / kursbestand;
        canvas.Text(nameX, y, Format("Teilnehmerquote: %.2f %%", quote));
        if (hinweis) {
            const std::vector<std::string> lines = HinweisLines(data);
            if (!lines.empty()) fonts.Select(FontRole::Detail);
            y -= 100;
            for (const std::string& line : lines) {
                FitLeft(canvas, nameX, y, line, kPageRight);
                y -= 50;
            }
        }
    }
}

// Every stored position resolves to a shooter, so member(row) is never null here. Rows are 50
// apart, and the summary lines below trailerTop are 50 apart, as SektionsblattShape reckons.
void PrintSektionsblatt(PageCanvas& canvas, const PrintData& data, const Sheet& sheet,
                        int sektionId) {
    const CKVDoc& doc = data.Doc();
    const _sektion* sektion = data.FindSektion(sektionId);
    if (!sektion) return;
    LayoutFonts fonts(canvas);
    const int h = DrawTitle(canvas, fonts, sheet, "Sektionsrangliste " + U(sektion->name));

    const std::vector<int>& order = data.Orders().einzel;
    const std::vector<size_t>& positions = data.SektionPositions(sektion->id);
    auto member = [&](size_t row) { return RankedRecord(doc.Schuetzen(), order[positions[row]]); };
    if (sheet.number == 1 || sheet.first < sheet.last) {
        canvas.DrawRule(h);
        fonts.Select(FontRole::Small);
        canvas.Text(100, h, "Name");
        canvas.TextCenter(750, h, "Jahrgang");
        canvas.TextCenter(900, h, "Kurs");
        canvas.TextCenter(1050, h, "Punkte");
        canvas.TextCenter(1200, h, "Tiefschuss");
        canvas.TextCenter(1350, h, "KA");
        canvas.Text(1500, h, "Gruppe");
    }

    fonts.Select(FontRole::Detail);
    int y = h - 80;
    for (size_t row = sheet.first; row < sheet.last && row < positions.size(); ++row) {
        const _schuetze* s = member(row);
        // The rank is the place in the whole individual ranking.
        DrawRank(canvas, positions[row], y);
        FitLeft(canvas, 100, y, U(NameCell(*s)), kEinzelNameEnd);
        if (s->birthdate.valid) canvas.TextCenter(750, y, JahrgangCell(*s));
        canvas.TextCenter(900, y, NumberCell(s->kurs));
        canvas.TextCenter(1050, y, NumberCell(s->punkte));
        if (s->tiefschuss > 0) canvas.TextCenter(1200, y, NumberCell(s->tiefschuss));
        if (HasKranz(doc, *s)) canvas.TextCenter(1350, y, KranzCell(doc, *s));
        if (const _gruppe* g = data.Gruppe(s->gruppe))
            FitLeft(canvas, 1500, y, U(g->name), kPageRight);
        y -= 50;
    }
    if (!sheet.trailer) return;

    // The awards of the whole sheet, also those on earlier sheets.
    int kraenze = 0;
    for (size_t row = 0; row < positions.size(); ++row)
        if (HasKranz(doc, *member(row))) ++kraenze;
    auto line = [&](const char* label, const std::string& value) {
        canvas.Text(100, y, label);
        canvas.Text(600, y, value);
    };
    y = sheet.trailerTop;
    line("Kursbestand:", NumberCell(sektion->kursbestand));
    y -= 50;
    line("Teilnehmer Wettschiessen:", NumberCell(sektion->wettkampf));
    y -= 50;
    line("Zählresultate:", NumberCell(sektion->zaehlresultate));
    y -= 50;
    // The section result line reads "dividend : counted results = result". The dividend is printed
    // as a whole number in this county and to three decimals elsewhere, for example "850.000 : 10
    // = 85.000".
    const bool quarnholt = doc.county == kCountyQuarnholt;
    if (quarnholt) {
        line("Oblig. Bundesprogramm:", NumberCell(sektion->oppoints));
        y -= 50;
        line("Eidg. Feldschiessen:", NumberCell(sektion->fspoints));
        y -= 50;
        line("Wettschiessen:", NumberCell(sektion->wspoints));
        y -= 50;
    }
    // The computed result is printed beside the dividend it is made of.
    const double resultat = sektion->resultat;
    const double dividend = Sektionsdividend(doc, *sektion);
    line("Sektionsresultat:",
         quarnholt ? Format("%d : %d = %.3f", static_cast<int>(dividend), sektion->zaehlresultate,
                            resultat)
                   : Format("%.3f : %d = %.3f", dividend, sektion->zaehlresultate, resultat));
    y -= 50;
    line("Kranzauszeichnungen:", NumberCell(kraenze));
}

// Headings are drawn on every sheet. wide is decided over the whole list, so all of its sheets use
// the same result columns.
void PrintGruppen(PageCanvas& canvas, const PrintData& data, const Sheet& sheet, bool extended,
                  bool jugend) {
    LayoutFonts fonts(canvas);
    const int h = DrawTitle(canvas, fonts, sheet,
                            jugend ? "Rangliste Gruppen Jugendliche" : "Rangliste Gruppen");
    const std::vector<int>& order = jugend ? data.Orders().gruppenJugend : data.Orders().gruppen;
    const int nameEnd = extended ? kGruppeNameEndErweitert : kGruppeNameEnd;
    // The group column starts where the longest section name ends, as far right as the
    // longest group name leaves room for, and never left of its own place: the room the
    // group names do not use goes to the sections.
    int sektionWidth = 0;
    int gruppeWidth = 0;
    for (int pos : order)
        if (const _gruppe* g = RankedRecord(data.Ranks().gruppen, pos)) {
            sektionWidth = std::max(
                sektionWidth, canvas.TextWidthIn(FontRole::Row, U(data.SektionName(g->sektion))));
            gruppeWidth = std::max(gruppeWidth, canvas.TextWidthIn(FontRole::Row, U(g->name)));
        }
    // If the longest section name ends beyond nameEnd - gruppeWidth, the group column starts there
    // instead. The group names then still fit, and the section names are shortened to gruppeX -
    // kGap. In either case the column starts no further left than kGruppeX.
    const int gruppeX =
        std::max(kGruppeX, std::min(100 + sektionWidth + kGap, nameEnd - gruppeWidth));
    canvas.DrawRule(h);
    fonts.Select(FontRole::Small);
    canvas.Text(100, h, "Sektion");
    canvas.Text(gruppeX, h, "Gruppe");
    if (extended)
        canvas.TextCenter(1400, h, "Einzelresultat");
    else
        canvas.Text(1300, h, "Einzelresultate");
    canvas.Text(1750, h, "Punkte");

    const bool wide = !extended && data.WideResults(jugend);
    int y = h - 80;
    for (size_t i = sheet.first; i < sheet.last && i < order.size(); ++i) {
        const _gruppe* g = RankedRecord(data.Ranks().gruppen, order[i]);
        if (!g) continue;
        canvas.BeginBlock();
        fonts.Select(FontRole::Row);
        DrawRank(canvas, i, y);
        FitLeft(canvas, 100, y, U(data.SektionName(g->sektion)), gruppeX - kGap);
        FitLeft(canvas, gruppeX, y, U(g->name), nameEnd);
        canvas.Text(1750, y, NumberCell(g->punkte));
        const auto& members = data.Members(g->id, jugend);
        if (extended) {
            fonts.Select(FontRole::Small);
            y -= 50;
            for (const _schuetze* s : members) {
                FitLeft(canvas, 850, y, U(NameCell(*s)), kMitgliedNameEnd);
                canvas.TextCenter(1400, y, NumberCell(s->punkte));
                y -= 35;
            }
            y -= 30;
        } else {
            int k = 0;
            for (const _schuetze* s : members) {
                if (wide)
                    canvas.TextRight(kWideResultRight + k * kWideResultStep, y,
                                     NumberCell(s->punkte));
                else
                    canvas.Text(kResultX + k * kResultStep, y, NumberCell(s->punkte));
                ++k;
            }
            y -= 70;
        }
    }
}

// Draws the statistics block with its title at y.
void PrintStatistik(PageCanvas& canvas, const PrintData& data, int y) {
    LayoutFonts fonts(canvas);
    DrawStatistik(canvas, fonts, data, y);
}

namespace {

void DrawStatistik(PageCanvas& canvas, LayoutFonts& fonts, const PrintData& data, int y) {
    canvas.BeginBlock();
    fonts.Select(FontRole::Title);
    canvas.Text(0, y, "Statistik");
    y -= 150;
    const CKVDoc& doc = data.Doc();
    const Statistik stat = CountStatistik(doc, data.Orders().einzel);

    static constexpr int kSpalten[] = {550, 750, 1050, 1250, 1550, 1750};
    // Each table heads its six value columns with kStatistikSpalten[1..6]. Its first column takes
    // the table title instead. Rows for each course are 50 apart, and the Total row comes 75 below
    // the last course row.
    auto tabelle = [&](const char* titel, StatistikZellen (*zellen)(const Statistik&, int)) {
        fonts.Select(FontRole::Small);
        canvas.Text(50, y, titel);
        for (int c = 0; c < 6; ++c) canvas.TextRight(kSpalten[c], y, kStatistikSpalten[c + 1]);
        canvas.DrawRule(y);
        fonts.Select(FontRole::Detail);
        y -= 80;
        auto zeile = [&](const std::string& label, int row) {
            canvas.Text(50, y, label);
            const StatistikZellen werte = zellen(stat, row);
            for (int c = 0; c < 6; ++c) canvas.TextRight(kSpalten[c], y, werte[c]);
        };
        for (int row = 0; row < Statistik::kKurse; ++row) {
            if (row > 0) y -= 50;
            zeile(Format("%d. Kurs", row + 1), row);
        }
        y -= 75;
        zeile("Total", kStatistikTotal);
    };
    // Percentages divide by 1 where there is nobody to count, as the dialog does.
    tabelle("Teilnehmer", TeilnehmerZellen);
    y -= 150;
    tabelle("Auszeichnungen", AuszeichnungenZellen);
}

}  // namespace

// Headings and rows are drawn only when the sheet holds positions of the order. The youth list
// drops the course and award columns and moves the section column left to 900.
void PrintEinzel(PageCanvas& canvas, const PrintData& data, const Sheet& sheet, bool jugend) {
    const CKVDoc& doc = data.Doc();
    LayoutFonts fonts(canvas);
    const int h = DrawTitle(canvas, fonts, sheet,
                            jugend ? "Rangliste Einzel Jugendliche" : "Rangliste Einzel");
    const std::vector<int>& order = jugend ? data.Orders().einzelJugend : data.Orders().einzel;
    if (sheet.first < sheet.last && sheet.first < order.size()) {
        canvas.DrawRule(h);
        fonts.Select(FontRole::Small);
        canvas.Text(100, h, "Name");
        canvas.TextCenter(750, h, "Jahrgang");
        if (!jugend) canvas.TextCenter(900, h, "Kurs");
        const int sektionX = jugend ? 900 : 1000;
        canvas.Text(sektionX, h, "Sektion");
        canvas.TextCenter(1600, h, "Punkte");
        canvas.TextCenter(1750, h, "Tiefschuss");
        if (!jugend) canvas.TextCenter(1900, h, "KA");

        fonts.Select(FontRole::Detail);
        int y = h - 80;
        for (size_t i = sheet.first; i < sheet.last && i < order.size(); ++i) {
            const _schuetze* s = RankedRecord(doc.Schuetzen(), order[i]);
            if (!s) continue;
            DrawRank(canvas, i, y);
            FitLeft(canvas, 100, y, U(NameCell(*s)), kEinzelNameEnd);
            if (s->birthdate.valid) canvas.TextCenter(750, y, JahrgangCell(*s));
            if (!jugend) canvas.TextCenter(900, y, NumberCell(s->kurs));
            if (const _sektion* sektion = data.FindSektion(s->sektion))
                FitLeft(canvas, sektionX, y, U(sektion->name), kEinzelSektionEnd);
            canvas.TextCenter(1600, y, NumberCell(s->punkte));
            if (s->tiefschuss > 0) canvas.TextCenter(1750, y, NumberCell(s->tiefschuss));
            if (!jugend && HasKranz(doc, *s)) canvas.TextCenter(1900, y, KranzCell(doc, *s));
            y -= 50;
        }
    }
    if (!jugend && sheet.trailer) DrawStatistik(canvas, fonts, data, sheet.trailerTop);
}

// Every position lowers y by 50, so a missing shooter leaves an empty line, as LeiterShape
// assumes.
void PrintLeiter(PageCanvas& canvas, const PrintData& data, const Sheet& sheet) {
    const CKVDoc& doc = data.Doc();
    LayoutFonts fonts(canvas);
    const int h = DrawTitle(canvas, fonts, sheet, "Rangliste Leiter");
    canvas.DrawRule(h);
    fonts.Select(FontRole::Small);
    canvas.Text(100, h, "Name");
    canvas.Text(600, h, "Jahrgang");
    canvas.Text(800, h, "Sektion");
    canvas.TextCenter(1500, h, "Punkte");
    canvas.TextCenter(1800, h, "Tiefschuss");

    fonts.Select(FontRole::Detail);
    const std::vector<int>& order = data.Orders().leiter;
    int y = h - 80;
    for (size_t i = sheet.first; i < sheet.last && i < order.size(); ++i) {
        if (const _schuetze* s = RankedRecord(doc.Schuetzen(), order[i])) {
            DrawRank(canvas, i, y);
            FitLeft(canvas, 100, y, U(NameCell(*s)), kLeiterNameEnd);
            if (s->birthdate.valid) canvas.Text(600, y, JahrgangCell(*s));
            FitLeft(canvas, 800, y, U(data.SektionName(s->sektion)), kLeiterSektionEnd);
            canvas.TextCenter(1500, y, NumberCell(s->punkte));
            if (s->tiefschuss > 0) canvas.TextCenter(1800, y, NumberCell(s->tiefschuss));
        }
        y -= 50;
    }
}

}  // namespace korvane
