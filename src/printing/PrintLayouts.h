#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/KVDoc.h"
#include "printing/PageCanvas.h"

namespace korvane {

// The page of a list being printed: its number from 1 and the list's page count.
struct PageContext {
    int page = 1;
    int total = 1;
    bool operator==(const PageContext&) const = default;
};

// The document and the lookups the layouts of one job share, built once so that a job
// stays linear in the size of the competition.
class PrintData {
public:
    explicit PrintData(CKVDoc& doc);

    CKVDoc& Doc() const { return doc_; }
    // First section with the id, as the document finds it; null when none.
    const _sektion* FindSektion(int id) const;
    // Record bytes; empty when no section has the id.
    const std::string& SektionName(int id) const;
    // Null for 0 or an unknown id.
    const _gruppe* Gruppe(int id) const;
    // The group's members in the order of the individual (or youth individual) ranking.
    const std::vector<const _schuetze*>& Members(int gruppeId, bool jugend) const;

private:
    CKVDoc& doc_;
    std::unordered_map<int, const _sektion*> sektionen_;
    std::unordered_map<int, const _gruppe*> gruppen_;
    mutable std::unordered_map<int, std::vector<const _schuetze*>> members_[2];
    mutable bool membersBuilt_[2] = {false, false};
    std::string empty_;
};

// Page header: district and year, organising section and date, in the small font.
void PrintHeader(PageCanvas& canvas, const CKVDoc& doc);

// The section list: ranked ("Rangliste Sektionen") or plain ("Sektionen").
void PrintSektionen(PageCanvas& canvas, const PrintData& data, bool ranked);
// One section's shooters with their overall ranks and the calculation of its result; an
// id that names no section draws nothing.
void PrintSektionsblatt(PageCanvas& canvas, const PrintData& data, int sektionId);
// The group ranking, simple or extended, of normal or youth groups.
void PrintGruppen(PageCanvas& canvas, const PrintData& data, const PageContext& page, bool extended,
                  bool jugend);
// The individual ranking; the normal one carries the statistics on its last page.
void PrintEinzel(PageCanvas& canvas, const PrintData& data, const PageContext& page, bool jugend);
// The statistics block from y down (1110 units to its last line).
void PrintStatistik(PageCanvas& canvas, const PrintData& data, int y);
// The leader ranking.
void PrintLeiter(PageCanvas& canvas, const PrintData& data, const PageContext& page);

// Positions of an order on a page, [first, last) before clamping to the order's size.
struct RowRange {
    size_t first;
    size_t last;
};
enum class RowLayout { GruppenEinfach, GruppenErweitert, GruppenErweitertJugend, Einzel, Leiter };
RowRange RowsOnPage(RowLayout layout, int page);

}  // namespace korvane
