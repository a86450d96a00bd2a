#pragma once

#include <vector>

#include "core/KVDoc.h"
#include "core/Records.h"

namespace korvane {

// The six ranking orders: positions into the document's record lists, best first; a
// record's rank is its position plus 1, never shared.
struct RankingOrders {
    std::vector<int> einzel;         // shooters with kurs 0..6
    std::vector<int> einzelJugend;   // shooters with kurs 7
    std::vector<int> gruppen;        // complete groups without the youth flag
    std::vector<int> gruppenJugend;  // complete youth groups
    std::vector<int> sektionen;      // all sections
    std::vector<int> leiter;         // shooters with kurs 10
};

// The rankings of a competition, computed from the document without changing it. The
// lists, printing, the exports, the display and the live page read them beside the
// document; the window stores the computed figures back into the document after every
// command that changed the competition (forms/RankingFigures).
struct Rankings {
    RankingOrders orders;
    // The document's sections and groups in its order, with the figures the rankings
    // compute: a section's result and points of the shooting, and the competitors of
    // every section whose equal result the tie-break counted again; a group's points,
    // its four best results and whether it is complete. The rest is as stored.
    std::vector<_sektion> sektionen;
    std::vector<_gruppe> gruppen;

    // The first section (group) with the id, as the document finds it; null when none.
    const _sektion* FindSektion(int id) const;
    const _gruppe* FindGruppe(int id) const;
};

// Every order is built by the same exchange sort (each later entry that beats the entry
// at the current place swaps with it), and the order it leaves tied entries in is part of
// the result.
//
// - Individuals (`kurs` 0..6) and youth individuals (`kurs` 7): by points, then low
//   shots; among equals the younger shooter first.
// - Complete groups and complete youth groups, every group recomputed first (as
//   CalcGruppe does): by points, then the four best results.
// - All sections, every result recomputed first (as CalcSektionsresultat does, from the
//   stored competitors and counting results): by result; two sections with equal results
//   are separated by their results: each tie-break counts both sections' competitors
//   again (as CountWettkampf does) and the later section wins when any place within the
//   shorter list favours it.
// - Leaders (`kurs` 10); among equals the older leader first.
Rankings ComputeRankings(const CKVDoc& doc);

// The figures of the rankings without their orders: the sections and groups exactly as
// ComputeRankings gives them (the sections' tie-breaks run as there), without sorting the
// shooters. What the document stores back after a change (forms/RankingFigures) needs no
// more.
struct TeamFigures {
    std::vector<_sektion> sektionen;
    std::vector<_gruppe> gruppen;
};
TeamFigures ComputeTeamFigures(const CKVDoc& doc);

// One order alone, for work that needs no other (the benchmarks of the individual list).
std::vector<int> EinzelOrder(const CKVDoc& doc, bool jugend);

}  // namespace korvane
