#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/KVDoc.h"
#include "printing/PageCanvas.h"
#include "printing/SheetPlan.h"
#include "scoring/Ranglisten.h"

namespace korvane {

struct AuszeichnungenDruck;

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

// The line that says a list has no rows, where its first row would stand.
void PrintKeineEintraege(PageCanvas& canvas);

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

}  // namespace korvane
