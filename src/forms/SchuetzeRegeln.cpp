/*
 * Carries out the shooter rules shared by the shooter dialog and the result entry: the course an
 * age sets, the section a master record's memberships give, and the recounting after a shooter
 * changes. SchuetzeAusStammdaten feeds KursNachStammdaten's course into SektionNachMitgliedschaft.
 * SchuetzeAufnehmen and ResultatSetzen mark the document modified and end in
 * NachSchuetzeNeuBerechnen whenever they change something.
 */
#include "forms/SchuetzeRegeln.h"

#include "core/KVDoc.h"
#include "core/Text.h"
#include "forms/SchuetzeForm.h"
#include "masterdata/MasterData.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// Leaders above this age, youth below the next, counted in whole years of the event.
constexpr int kLeiterAbAlter = 20;
constexpr int kJugendBisAlter = 15;

// The membership category that lets a leader or youth shooter join the section.
constexpr const char* kKategorieAktivA = "Aktiv-A G300m";

}  // namespace

// Both bounds fall between: ages 21 and up give kKursLeiter, 20 down to 15 give kKursNone, and 14
// and below give kKursJugend.
int KursNachAlter(int alter) {
    if (alter > kLeiterAbAlter) return kKursLeiter;
    if (alter < kJugendBisAlter) return kKursJugend;
    return kKursNone;
}

int KursNachStammdaten(int jahr, const _stammdaten& person) {
    // A record without a valid date uses year -1, so the age becomes jahr + 1. For any event year
    // above 19 that exceeds kLeiterAbAlter, and the person lands in the leader course.
    const int geburtsjahr = person.geburtsdatum.valid ? person.geburtsdatum.year : -1;
    return KursNachAlter(jahr - geburtsjahr);
}

_sektion* SektionNachMitgliedschaft(CKVDoc& doc, const _stammdaten& person, bool leiterOderJugend) {
    for (const _verein& v : person.vereine) {
        const bool qualifies =
            v.jskursteilnehmer || (leiterOderJugend && v.kategorie == kKategorieAktivA);
        if (!qualifies) continue;
        // The first qualifying membership whose club is a section wins. A qualifying one whose
        // club is no section is passed over.
        if (_sektion* s = doc.FindSektionByVereinsnummer(v.verein)) return s;
    }
    // The fallback looks only at the first membership, whether it qualified or not.
    return person.vereine.empty() ? nullptr
                                  : doc.FindSektionByVereinsnummer(person.vereine[0].verein);
}

void StammdatenBereitstellen(CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths) {
    // Nothing is read once any master record exists, so repeated calls import at most once.
    if (doc.Stammdaten().empty()) ImportStammdaten(doc, std::string(), prompt, paths);
}

void NachSchuetzeNeuBerechnen(CKVDoc& doc, int sektion, int alteSektion, int gruppe,
                              int alteGruppe) {
    auto recount = [&doc](int id) {
        CountWettkampf(doc, id);
        CalcZaehlresultate(doc, id);
        CalcSektionsresultat(doc, id);
    };
    // When the old and new section or group are the same, each is recounted only once.
    recount(sektion);
    if (alteSektion != sektion) recount(alteSektion);
    CalcGruppe(doc, gruppe);
    if (alteGruppe != gruppe) CalcGruppe(doc, alteGruppe);
}

std::string VollerName(const _schuetze& s) {
    return s.vorname.empty() ? s.name : s.name + " " + s.vorname;
}

std::string KursName(int kurs) {
    for (const KursEntry& k : SchuetzeForm::KursListe())
        if (k.code == kurs && kurs != kKursNone) return k.text;
    // kKursNone never matches in the loop, even if the list holds an entry with that code, so it
    // always ends here.
    return "ohne Kurs";
}

std::unique_ptr<_schuetze> SchuetzeAusStammdaten(CKVDoc& doc, const _stammdaten& person,
                                                 int lizenz) {
    auto s = std::make_unique<_schuetze>();
    s->lizenz = lizenz;
    s->name = person.nachname;
    s->vorname = person.vorname;
    s->birthdate = person.geburtsdatum;
    s->kurs = KursNachStammdaten(doc.jahr, person);
    if (person.weiblich) s->flags |= _schuetze::kFlagWeiblich;
    if (s->kurs == kKursJugend) s->flags |= _schuetze::kFlagU15;
    const _sektion* sektion = SektionNachMitgliedschaft(doc, person, s->kurs != kKursNone);
    // The shooter built so far is dropped when no section takes him.
    if (!sektion) return nullptr;
    s->sektion = sektion->id;
    return s;
}

int SchuetzeAufnehmen(CKVDoc& doc, std::unique_ptr<_schuetze> s) {
    // Section and group are read before the move, because `s` no longer holds the shooter once
    // AddSchuetze has taken it.
    const int sektion = s->sektion;
    const int gruppe = s->gruppe;
    const int id = doc.AddSchuetze(std::move(s));
    doc.SetModified(true);
    NachSchuetzeNeuBerechnen(doc, sektion, sektion, gruppe, gruppe);
    return id;
}

bool ResultatSetzen(CKVDoc& doc, _schuetze& s, int punkte, int tiefschuss) {
    // Equal numbers return at once, so the document stays unmarked and nothing is recounted.
    if (s.punkte == punkte && s.tiefschuss == tiefschuss) return false;
    s.punkte = punkte;
    s.tiefschuss = tiefschuss;
    // The recomputations mark the document only when a number changes.
    doc.SetModified(true);
    NachSchuetzeNeuBerechnen(doc, s.sektion, s.sektion, s.gruppe, s.gruppe);
    return true;
}

std::string TiefschussText(std::string_view text) {
    const int v = ParseIntText(text);
    // Example: text that ParseIntText reads as 0 or below gives the empty text, 250 gives "100",
    // and 42 keeps the text as typed.
    if (v <= 0) return std::string();
    if (v > 100) return "100";
    return std::string(text);
}

}  // namespace korvane
