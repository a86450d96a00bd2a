/*
 * Filters ranking rows down to the shooters and groups that already have a result, and counts the
 * shooters still without one. NurMitResultat chooses per list kind where a row's points come from.
 * AusstehendZeile builds its line from the count that AusstehendeResultate returns.
 */
#include "lists/Ausstehend.h"

#include <algorithm>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "lists/RanglistenZeilen.h"
#include "scoring/Ranglisten.h"

namespace korvane {

std::vector<ListRow> NurMitResultat(NodeCode code, std::vector<ListRow> rows, const CKVDoc& doc,
                                    const Rankings& rankings) {
    // True for a row to drop. Individual rows read the shooter's points from the document, and
    // group rows read the group's points from the rankings. A row whose record is not found is
    // kept, as are all rows of other list kinds.
    auto ohne = [&](const ListRow& row) {
        switch (code) {
            case node::kEinzelrangliste:
            case node::kEinzelranglisteJugend:
            case node::kLeiterrangliste: {
                const _schuetze* s = doc.FindSchuetze(row.id);
                return s && s->punkte <= 0;
            }
            case node::kGruppenrangliste:
            case node::kGruppenranglisteJugend: {
                const _gruppe* g = rankings.FindGruppe(row.id);
                return g && g->punkte <= 0;
            }
            default:
                return false;
        }
    };
    // remove_if keeps the order of the rows that stay, so their rank cells, already written as
    // text, are not renumbered.
    rows.erase(std::remove_if(rows.begin(), rows.end(), ohne), rows.end());
    return rows;
}

size_t AusstehendeResultate(const CKVDoc& doc) {
    return static_cast<size_t>(std::count_if(doc.Schuetzen().begin(), doc.Schuetzen().end(),
                                             [](const auto& s) { return s->punkte <= 0; }));
}

std::string AusstehendZeile(const CKVDoc& doc) {
    const size_t n = AusstehendeResultate(doc);
    if (n == 0) return {};
    return Format("Noch %zu von %zu Resultaten ausstehend", n, doc.SchuetzeCount());
}

}  // namespace korvane
