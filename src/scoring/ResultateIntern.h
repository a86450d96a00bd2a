#pragma once

#include <cstddef>

#include "core/KVDoc.h"

// Shared by the single-record operations and the ranking sorts, which gather the
// shooters' points for all records in one walk instead of one walk per record.
namespace korvane::scoring_detail {

// The section result from the points of its competitors, sorted from highest to
// lowest (steps after the "no competitors" test): stores `wspoints` and `resultat` in
// `sektion` (a record or a copy of one) and returns the dividend. `resultatGeaendert`
// tells whether the stored result changed.
double ApplySektionsresultat(const CKVDoc& doc, _sektion& sektion, const int* punkteAbsteigend,
                             size_t count, bool& resultatGeaendert);

// The members' points of one group, gathered in any order.
struct GruppenSammler {
    long long summe = 0;
    int anzahl = 0;
    int beste[4] = {0, 0, 0, 0};  // the best results so far, highest first

    void Add(int punkte);
};

// Stores the group's points, its four best results and completeness; true when one of
// the five numbers changed.
bool ApplyGruppe(_gruppe& gruppe, const GruppenSammler& werte);

}  // namespace korvane::scoring_detail
