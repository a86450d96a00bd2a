#include "scoring/Resultate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "core/District.h"
#include "scoring/ResultateIntern.h"

namespace korvane {

namespace {

// Sums are taken in 64 bits; the record fields hold 32, so what is stored is clamped.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool IsCounty(const CKVDoc& doc, const char* code) {
    return doc.county == code;
}

// Points of the section's competitors (course participants with points), best first.
std::vector<int> SektionsPunkte(const CKVDoc& doc, int sektionId) {
    std::vector<int> punkte;
    for (const auto& s : doc.Schuetzen())
        if (s->sektion == sektionId && IsKursteilnehmer(*s) && s->punkte > 0)
            punkte.push_back(s->punkte);
    std::sort(punkte.begin(), punkte.end(), std::greater<int>());
    return punkte;
}

// Counting results of Quarnholt: the course size less one for every started five
// beyond the first, at most seven.
int QuarnholtZaehlresultate(int kursbestand) {
    return kursbestand - std::min((kursbestand - 1) / 5, 7);
}

// Counting results of Vindelo: the competitors scaled by the participation rate.
int VindeloZaehlresultate(int kursbestand, int wettkampf) {
    double rate = static_cast<double>(wettkampf) / static_cast<double>(kursbestand);
    double faktor = 1.0;
    if (rate >= 0.91)
        faktor = 0.5;
    else if (rate >= 0.81)
        faktor = 0.6;
    else if (rate >= 0.71)
        faktor = 0.7;
    else if (rate >= 0.61)
        faktor = 0.8;
    else if (rate >= 0.51)
        faktor = 0.9;
    int anzahl = static_cast<int>(wettkampf * faktor);
    return std::max(anzahl, 4);
}

}  // namespace

namespace scoring_detail {

double ApplySektionsresultat(const CKVDoc& doc, _sektion& sektion, const int* punkte, size_t count,
                             bool& resultatGeaendert) {
    sektion.wspoints = 0;
    const int n = sektion.zaehlresultate;
    long long gezaehlt = 0;
    long long rest = 0;
    for (size_t i = 0; i < count; ++i) {
        if (n > 0 && i < static_cast<size_t>(n))
            gezaehlt += punkte[i];
        else
            rest += punkte[i];
    }

    double dividend;
    if (IsCounty(doc, kCountyVindelo)) {
        dividend = static_cast<double>(gezaehlt) + 0.1 * static_cast<double>(rest);
    } else if (IsCounty(doc, kCountyQuarnholt)) {
        sektion.wspoints = ClampToInt(gezaehlt);
        dividend = static_cast<double>(static_cast<long long>(sektion.oppoints) + sektion.fspoints +
                                       gezaehlt);
    } else {
        dividend = static_cast<double>(gezaehlt) + 0.02 * static_cast<double>(rest);
    }

    // Rounded half up to three decimals. A section that has competitors but no
    // number of counting results yet (a new or imported section) gets 0.000
    // instead of a division by zero.
    double resultat = 0.0;
    if (n != 0) resultat = std::trunc((dividend / n + 0.0005) * 1000.0) / 1000.0;
    resultatGeaendert = resultat != sektion.resultat;
    if (resultatGeaendert) sektion.resultat = resultat;
    return dividend;
}

void GruppenSammler::Add(int punkte) {
    summe += punkte;
    int platz = std::min(anzahl, 4);
    ++anzahl;
    if (platz == 4) {
        if (punkte <= beste[3]) return;
        platz = 3;
    }
    while (platz > 0 && beste[platz - 1] < punkte) {
        beste[platz] = beste[platz - 1];
        --platz;
    }
    beste[platz] = punkte;
}

bool ApplyGruppe(_gruppe& gruppe, const GruppenSammler& werte) {
    // A group with more than four members (only from a file written elsewhere) sums
    // all of them, keeps the four best results and is not complete; a youth group of
    // four from such a file is complete like any other group of four.
    gruppe.vollstaendig =
        werte.anzahl == GruppenVollbestand(gruppe) || werte.anzahl == GruppenVollbestand(false);
    const int punkte = ClampToInt(werte.summe);
    if (gruppe.punkte != punkte || gruppe.hoechstresultat != werte.beste[0] ||
        gruppe.zweitresultat != werte.beste[1] || gruppe.drittresultat != werte.beste[2] ||
        gruppe.viertresultat != werte.beste[3]) {
        gruppe.punkte = punkte;
        gruppe.hoechstresultat = werte.beste[0];
        gruppe.zweitresultat = werte.beste[1];
        gruppe.drittresultat = werte.beste[2];
        gruppe.viertresultat = werte.beste[3];
        return true;
    }
    return false;
}

}  // namespace scoring_detail

int CountKursbestand(CKVDoc& doc, _sektion& sektion) {
    int anzahl = 0;
    for (const auto& s : doc.Schuetzen())
        if (s->sektion == sektion.id && IsKursteilnehmer(*s)) ++anzahl;
    sektion.kursbestand = anzahl;
    doc.SetModified(true);
    return anzahl;
}

int CountKursbestand(CKVDoc& doc, int sektionId) {
    _sektion* sektion = doc.FindSektion(sektionId);
    return sektion ? CountKursbestand(doc, *sektion) : 0;
}

int CountWettkampf(CKVDoc& doc, _sektion& sektion) {
    int anzahl = 0;
    for (const auto& s : doc.Schuetzen())
        if (s->sektion == sektion.id && IsKursteilnehmer(*s) && s->punkte > 0) ++anzahl;
    sektion.wettkampf = anzahl;
    // Unconditional: the section and shooter dialogs rely on this to flag their edits.
    doc.SetModified(true);
    return anzahl;
}

int CountWettkampf(CKVDoc& doc, int sektionId) {
    _sektion* sektion = doc.FindSektion(sektionId);
    return sektion ? CountWettkampf(doc, *sektion) : 0;
}

int CalcZaehlresultate(CKVDoc& doc, _sektion& sektion) {
    const int k = sektion.kursbestand;
    const int w = sektion.wettkampf;
    if (k < 1) return 4;
    int anzahl;
    if (IsCounty(doc, kCountyVindelo))
        anzahl = VindeloZaehlresultate(k, w);
    else if (IsCounty(doc, kCountyQuarnholt))
        anzahl = QuarnholtZaehlresultate(k);
    else
        anzahl = std::max(w / 2, 4);
    if (sektion.zaehlresultate != anzahl) {
        sektion.zaehlresultate = anzahl;
        doc.SetModified(true);
    }
    return anzahl;
}

int CalcZaehlresultate(CKVDoc& doc, int sektionId) {
    _sektion* sektion = doc.FindSektion(sektionId);
    return sektion ? CalcZaehlresultate(doc, *sektion) : 4;
}

double CalcSektionsresultat(CKVDoc& doc, _sektion& sektion) {
    if (sektion.wettkampf == 0) {
        sektion.resultat = 0.0;
        doc.SetModified(true);
        return 0.0;
    }
    std::vector<int> punkte = SektionsPunkte(doc, sektion.id);
    bool geaendert = false;
    const double dividend = scoring_detail::ApplySektionsresultat(doc, sektion, punkte.data(),
                                                                  punkte.size(), geaendert);
    if (geaendert) doc.SetModified(true);
    return dividend;
}

double Sektionsdividend(const CKVDoc& doc, const _sektion& sektion) {
    if (sektion.wettkampf == 0) return 0.0;
    _sektion kopie = sektion;
    std::vector<int> punkte = SektionsPunkte(doc, sektion.id);
    bool geaendert = false;
    return scoring_detail::ApplySektionsresultat(doc, kopie, punkte.data(), punkte.size(),
                                                 geaendert);
}

double CalcSektionsresultat(CKVDoc& doc, int sektionId) {
    _sektion* sektion = doc.FindSektion(sektionId);
    return sektion ? CalcSektionsresultat(doc, *sektion) : 0.0;
}

int CalcGruppe(CKVDoc& doc, _gruppe& gruppe) {
    // Id 0 means "no group" in a shooter; a group read with id 0 has no members.
    if (gruppe.id == 0) return 0;
    scoring_detail::GruppenSammler werte;
    for (const auto& s : doc.Schuetzen())
        if (s->gruppe == gruppe.id) werte.Add(s->punkte);
    if (scoring_detail::ApplyGruppe(gruppe, werte)) doc.SetModified(true);
    return gruppe.punkte;
}

int CalcGruppe(CKVDoc& doc, int gruppeId) {
    _gruppe* gruppe = doc.FindGruppe(gruppeId);
    return gruppe ? CalcGruppe(doc, *gruppe) : 0;
}

std::optional<int> KranzLimite(const CKVDoc& doc, int kurs) {
    switch (kurs) {
        case 1:
            return doc.kranzkurs1;
        case 2:
            return doc.kranzkurs2;
        case 3:
            return doc.kranzkurs3;
        case 4:
            return doc.kranzkurs4;
        case 5:
            return doc.kranzkurs5;
        case 6:
            return doc.kranzkurs6;
        case kKursJugend:
            return doc.kranzkursjj;
        default:
            return std::nullopt;
    }
}

bool HasKranz(const CKVDoc& doc, int punkte, int kurs) {
    std::optional<int> limite = KranzLimite(doc, kurs);
    return limite && punkte >= *limite;
}

}  // namespace korvane
