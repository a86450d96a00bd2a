#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/KVDoc.h"
#include "printing/PageCanvas.h"
#include "scoring/Ranglisten.h"

namespace korvane {

struct AuszeichnungenDruck;

// The page of a list being printed: its number from 1 and the list's page count.
struct PageContext {
    int page = 1;
    int total = 1;
    bool operator==(const PageContext&) const = default;
};

// The document, its rankings and the lookups the layouts of one job share, built once so
// that a job stays linear in the size of the competition. The sections and groups are
// those of the rankings, with the figures they computed.
class PrintData {
public:
    PrintData(const CKVDoc& doc, const Rankings& rankings);

    const CKVDoc& Doc() const { return doc_; }
    const RankingOrders& Orders() const { return rankings_.orders; }
    const Rankings& Ranks() const { return rankings_; }
    // First section with the id, as the document finds it; null when none.
    const _sektion* FindSektion(int id) const;
    // Record bytes; empty when no section has the id.
    const std::string& SektionName(int id) const;
    // Null for 0 or an unknown id.
    const _gruppe* Gruppe(int id) const;
    // The group's members: every shooter whose points count for it, in the order of the
    // individual (or youth individual) ranking, members of another course by their points.
    const std::vector<const _schuetze*>& Members(int gruppeId, bool jugend) const;
    // Positions in the individual ranking of a section's shooters, best first.
    const std::vector<size_t>& SektionPositions(int sektionId) const;
    // Whether a member's result of the group list has three digits or more, so that the
    // simple list needs its wider result columns.
    bool WideResults(bool jugend) const;
    // Sections with competitors but "Kursbestand" 0, which the complete list leaves
    // without a sheet, in document order.
    std::vector<const _sektion*> OhneKursbestand() const;
    // The award list and its printed lines.
    const AuszeichnungenDruck& Auszeichnungen() const;

private:
    const CKVDoc& doc_;
    const Rankings& rankings_;
    std::unordered_map<int, const _sektion*> sektionen_;
    std::unordered_map<int, const _gruppe*> gruppen_;
    mutable std::unordered_map<int, std::vector<const _schuetze*>> members_[2];
    mutable bool membersBuilt_[2] = {false, false};
    mutable int wide_[2] = {-1, -1};
    mutable std::unordered_map<int, std::vector<size_t>> positionen_;
    mutable bool positionenBuilt_ = false;
    mutable std::shared_ptr<const AuszeichnungenDruck> auszeichnungen_;
    std::string empty_;
};

// One sheet of paper of a list: which positions of the list's order it carries and
// whether the list's closing block (totals, the section summary, the statistics) stands
// on it. The first sheet carries the title; a further sheet the title with
// "(Fortsetzung)" above the column headings.
struct Sheet {
    int number = 1;  // sheet of its list, from 1
    int count = 1;   // sheets of the list; 0: not known, no number is printed
    size_t first = 0;
    size_t last = 0;  // positions [first, last)
    bool trailer = false;
    int trailerTop = 0;  // y of the closing block's first line
};

// Where the rows of a list stand on its sheets, for finding the sheet breaks.
struct ListShape {
    size_t rows = 0;  // positions of the order (some may draw nothing)
    // How far y moves down after position i (0 for a skipped position).
    std::function<int(size_t)> advance;
    // How far position i's lines reach below its y; 0 when it draws nothing.
    std::function<int(size_t)> depth;
    // Positions on the first sheet and on every further one when they fit.
    size_t firstCap = SIZE_MAX;
    size_t laterCap = SIZE_MAX;
    int minSheets = 1;               // the list's own page count
    int trailerGap = 0;              // from the y below the last row to the closing block
    int trailerDepth = 0;            // its height; 0: the list has none
    bool trailerAtHeadings = false;  // on a sheet without rows it stands at the headings
};

// y of the first row on the first sheet and on further sheets.
inline constexpr int kFirstRowY = -430;
inline constexpr int kLaterRowY = -280;

// The sheets of a list on a device whose printable area ends at `bottom` (0: no end).
// Each sheet holds the positions the list's own page would hold, fewer when they do
// not fit, so that every sheet is full but the last; rows that fit give the list's own
// pages.
std::vector<Sheet> PlanSheets(const ListShape& shape, int bottom);

ListShape SektionenShape(const PrintData& data, bool ranked, bool hinweis);
ListShape SektionsblattShape(const PrintData& data, int sektionId);
ListShape GruppenShape(const PrintData& data, bool extended, bool jugend);
ListShape EinzelShape(const PrintData& data, bool jugend);
ListShape LeiterShape(const PrintData& data);
ListShape AuszeichnungenShape(const PrintData& data);

// "Stand: dd.mm.yyyy hh:mm".
std::string StandText(const DateTime& stand);

// Page header: district, sheet number and year, organising section, print time and date,
// in the small font.
void PrintHeader(PageCanvas& canvas, const CKVDoc& doc, const Sheet& sheet = {},
                 const std::optional<DateTime>& stand = std::nullopt);

// The section list: ranked ("Rangliste Sektionen") or plain ("Sektionen"). `hinweis`
// names, below the ranked list, the sections left without a sheet in the complete list.
void PrintSektionen(PageCanvas& canvas, const PrintData& data, const Sheet& sheet, bool ranked,
                    bool hinweis = false);
// One section's shooters with their overall ranks and the calculation of its result; an
// id that names no section draws nothing.
void PrintSektionsblatt(PageCanvas& canvas, const PrintData& data, const Sheet& sheet,
                        int sektionId);
// The group ranking, simple or extended, of normal or youth groups.
void PrintGruppen(PageCanvas& canvas, const PrintData& data, const Sheet& sheet, bool extended,
                  bool jugend);
// The individual ranking; the normal one carries the statistics where the sheet says.
void PrintEinzel(PageCanvas& canvas, const PrintData& data, const Sheet& sheet, bool jugend);
// The statistics block from y down (1110 units to its last line).
void PrintStatistik(PageCanvas& canvas, const PrintData& data, int y);
// The leader ranking.
void PrintLeiter(PageCanvas& canvas, const PrintData& data, const Sheet& sheet);
// The shooters with an award, section by section and course by course, with the counts
// of each and, at the end, the totals of all sections.
void PrintAuszeichnungen(PageCanvas& canvas, const PrintData& data, const Sheet& sheet);

// Positions of an order on a page of the list's own layout, [first, last) before
// clamping to the order's size.
struct RowRange {
    size_t first;
    size_t last;
};
enum class RowLayout { GruppenEinfach, GruppenErweitert, GruppenErweitertJugend, Einzel, Leiter };
RowRange RowsOnPage(RowLayout layout, int page);

}  // namespace korvane
