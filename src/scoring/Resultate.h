#pragma once

#include <optional>

#include "core/KVDoc.h"
#include "core/Records.h"

namespace korvane {

// The computed values of a competition: a section's counts and result, a group's
// points, best results and completeness, and a shooter's award ("Kranz").
//
// The operations take record ids like the document's own lookups; an unknown id
// changes nothing. Each overload taking a record works on that record directly.
// Which of them marks the document modified is part of the contract: the section
// and shooter dialogs write their fields without marking and rely on
// CountWettkampf to do it.

// A course participant counts for the section: course codes below the youth code.
inline bool IsKursteilnehmer(const _schuetze& s) {
    return s.kurs < kKursJugend;
}

// Members of a complete group: three in a youth group, four otherwise. Also the most
// members the dialogs let a group take.
inline int GruppenVollbestand(bool jugend) {
    return jugend ? 3 : 4;
}
inline int GruppenVollbestand(const _gruppe& g) {
    return GruppenVollbestand(g.IsJugend());
}

// Number of the section's course participants, any points. Stores `kursbestand` and
// always marks modified. Unknown id: 0.
int CountKursbestand(CKVDoc& doc, int sektionId);
int CountKursbestand(CKVDoc& doc, _sektion& sektion);

// Number of the section's course participants with points above 0. Stores
// `wettkampf` and always marks modified. Unknown id: 0.
int CountWettkampf(CKVDoc& doc, int sektionId);
int CountWettkampf(CKVDoc& doc, _sektion& sektion);

// Number of counting results by the rule of the event's district, from the stored
// `kursbestand` and `wettkampf`. Stores `zaehlresultate` (marking modified) only when
// it differs. Unknown id or `kursbestand` below 1: 4, nothing stored.
int CalcZaehlresultate(CKVDoc& doc, int sektionId);
int CalcZaehlresultate(CKVDoc& doc, _sektion& sektion);

// Recomputes `wspoints` and `resultat` from the stored `wettkampf` and
// `zaehlresultate`; returns the dividend of the result. A section without
// competitors gets 0.000 and always marks modified; otherwise only a changed
// `resultat` marks. With `zaehlresultate` 0 the result is 0.000. Unknown id: 0.
double CalcSektionsresultat(CKVDoc& doc, int sektionId);
double CalcSektionsresultat(CKVDoc& doc, _sektion& sektion);

// The dividend CalcSektionsresultat would return for the section as it stands (the
// section sheet prints it beside the result), changing nothing.
double Sektionsdividend(const CKVDoc& doc, const _sektion& sektion);

// Recomputes the group's `punkte`, its four best results and `vollstaendig`; marks
// modified only when one of the five numbers changed. Returns `punkte`; unknown or
// zero id (also a record with id 0): 0, nothing changed.
int CalcGruppe(CKVDoc& doc, int gruppeId);
int CalcGruppe(CKVDoc& doc, _gruppe& gruppe);

// Award threshold of a course code: kranzkurs1..6 for 1..6, kranzkursjj for the
// youth code; none for codes without an award (0, leaders and anything else).
std::optional<int> KranzLimite(const CKVDoc& doc, int kurs);

// True when `punkte` reaches the threshold of the course.
bool HasKranz(const CKVDoc& doc, int punkte, int kurs);
inline bool HasKranz(const CKVDoc& doc, const _schuetze& s) {
    return HasKranz(doc, s.punkte, s.kurs);
}

}  // namespace korvane
