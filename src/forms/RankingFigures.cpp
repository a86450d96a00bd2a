/*
 * Recomputes the team figures and writes each into the document's section or group at the same
 * position, counting a write only when the stored value really differs, so that the modified flag
 * is set only for real changes.
 */
#include "forms/RankingFigures.h"

#include <cmath>
#include <type_traits>

#include "core/KVDoc.h"
#include "scoring/Ranglisten.h"

namespace korvane {

namespace {

// Stores `computed` in `stored`; true when the bytes of the number change (a result of
// -0.0 is written as such, so it counts as another value than 0.0).
template <typename T>
bool Store(T& stored, const T& computed) {
    if constexpr (std::is_floating_point_v<T>) {
        // The sign bits are compared because -0.0 == 0.0 is true.
        if (stored == computed && std::signbit(stored) == std::signbit(computed)) return false;
    } else {
        if (stored == computed) return false;
    }
    stored = computed;
    return true;
}

}  // namespace

bool StoreRankingFigures(CKVDoc& doc) {
    const TeamFigures figures = ComputeTeamFigures(doc);
    bool changed = false;
    // The figures must list the sections in the document's order, and SektionAt(pos) must exist
    // for every position they have.
    for (size_t pos = 0; pos < figures.sektionen.size(); ++pos) {
        const _sektion& computed = figures.sektionen[pos];
        _sektion& s = doc.SektionAt(pos);
        // |= rather than || so that every Store runs and no figure is skipped after the first
        // change.
        changed |= Store(s.wettkampf, computed.wettkampf);
        changed |= Store(s.wspoints, computed.wspoints);
        changed |= Store(s.resultat, computed.resultat);
    }
    for (size_t pos = 0; pos < figures.gruppen.size(); ++pos) {
        const _gruppe& computed = figures.gruppen[pos];
        _gruppe& g = doc.GruppeAt(pos);
        changed |= Store(g.punkte, computed.punkte);
        changed |= Store(g.hoechstresultat, computed.hoechstresultat);
        changed |= Store(g.zweitresultat, computed.zweitresultat);
        changed |= Store(g.drittresultat, computed.drittresultat);
        changed |= Store(g.viertresultat, computed.viertresultat);
        changed |= Store(g.vollstaendig, computed.vollstaendig);
    }
    // Figures that came out the same leave the modified flag as it was.
    if (changed) doc.SetModified(true);
    return changed;
}

}  // namespace korvane
