#pragma once

#include <cstddef>

#include "core/KVDoc.h"

// Shared by the single-record operations and the ranking sorts, which gather the
// shooters' points for all records in one walk instead of one walk per record.
namespace korvane::scoring_detail {

// The section result from the points of its competitors, sorted from highest to
// lowest (steps after the "no competitors" test).
double ApplySektionsresultat(CKVDoc& doc, _sektion& sektion, const int* punkteAbsteigend,
                             size_t count);

// The members' points of one group, gathered in any order.
struct GruppenSammler {
    long long summe = 0;
    int anzahl = 0;
    int beste[4] = {0, 0, 0, 0};  // the best results so far, highest first

    void Add(int punkte);
};

int ApplyGruppe(CKVDoc& doc, _gruppe& gruppe, const GruppenSammler& werte);

}  // namespace korvane::scoring_detail
