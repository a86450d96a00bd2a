/*
 * Saves results sent by stations into the document and remembers who entered them. Nachschlagen
 * finds a _schuetze by lizenz, in the competition first and then in the stammdaten. Eintragen
 * collects the questions Fragen raises, returns any the station has not confirmed, and otherwise
 * saves the result. Each save records its station, time, values and a running number in herkunft_,
 * and moves the id to the front of the station's list in eintraege_. A herkunft_ entry counts only
 * while the record's punkte and tiefschuss still match it (Stehend). Clear forgets both maps.
 */
#include "station/StationBook.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "forms/SchuetzeRegeln.h"

namespace korvane {

namespace {

std::string Name(const _schuetze& s) {
    return RecordToUtf8(VollerName(s));
}

std::string SektionName(const CKVDoc& doc, int id) {
    const _sektion* sektion = doc.FindSektion(id);
    return sektion ? RecordToUtf8(sektion->name) : std::string();
}

std::string ResultatText(int punkte) {
    return punkte > 0 ? Format("%d", punkte) : std::string();
}

bool Bestaetigt(const StationEintrag& e, const std::string& key) {
    return std::find(e.bestaetigt.begin(), e.bestaetigt.end(), key) != e.bestaetigt.end();
}

}  // namespace

StationBook::StationBook(const Clock& clock) : clock_(clock) {}

std::string StationBook::Uhrzeit() const {
    const std::optional<DateTime> now = clock_.Now();
    return now ? Format("%02d:%02d", now->hour, now->minute) : std::string();
}

// A change made at the PC makes the entry stale. For example, a station saved 87 and the PC
// changed it to 90: this returns null, and Bisher reports "am PC erfasst".
const StationBook::Herkunft* StationBook::Stehend(const _schuetze& s) const {
    auto it = herkunft_.find(s.id);
    if (it == herkunft_.end()) return nullptr;
    const Herkunft& h = it->second;
    return h.punkte == s.punkte && h.tiefschuss == s.tiefschuss ? &h : nullptr;
}

std::string StationBook::Bisher(const _schuetze& s) const {
    // A record without points has no earlier result text.
    if (s.punkte <= 0) return std::string();
    const Herkunft* h = Stehend(s);
    if (!h) return Format("%d Punkte, am PC erfasst", s.punkte);
    return h->zeit.empty() ? Format("%d Punkte, von %s erfasst", s.punkte, h->station.c_str())
                           : Format("%d Punkte, von %s um %s erfasst", s.punkte, h->station.c_str(),
                                    h->zeit.c_str());
}

StationSchuetze StationBook::Anzeige(CKVDoc& doc, const _schuetze& s, bool neu) const {
    StationSchuetze a;
    a.lizenz = s.lizenz;
    a.name = Name(s);
    a.sektion = SektionName(doc, s.sektion);
    a.kurs = KursName(s.kurs);
    a.punkte = s.punkte;
    a.tiefschuss = s.tiefschuss;
    a.neu = neu;
    if (!neu) a.bisher = Bisher(s);
    return a;
}

StationBook::Lookup StationBook::Nachschlagen(CKVDoc& doc, int lizenz) const {
    Lookup result;
    // The search order is: the competition, then the stammdaten, then a record built from them.
    // The built record is only shown and is dropped at return.
    if (const _schuetze* s = doc.FindSchuetzeByLizenz(lizenz)) {
        result.found = true;
        result.schuetze = Anzeige(doc, *s, false);
        return result;
    }
    const _stammdaten* st = doc.FindStammdaten(lizenz);
    if (!st) {
        result.fehler = Format(
            "Die Lizenznummer %d ist weder in diesem Wettschiessen noch in den "
            "Stammdaten zu finden. Bitte das Blatt am PC erfassen.",
            lizenz);
        return result;
    }
    const std::unique_ptr<_schuetze> neu = SchuetzeAusStammdaten(doc, *st, lizenz);
    if (!neu) {
        result.fehler = Format(
            "%s %s (Lizenz %d) ist in keiner Sektion dieses Wettschiessens "
            "Mitglied. Bitte das Blatt am PC erfassen.",
            RecordToUtf8(st->nachname).c_str(), RecordToUtf8(st->vorname).c_str(), lizenz);
        return result;
    }
    result.found = true;
    result.schuetze = Anzeige(doc, *neu, true);
    return result;
}

std::vector<StationFrage> StationBook::Fragen(const _schuetze& s, int stationId,
                                              const StationEintrag& e) const {
    std::vector<StationFrage> fragen;
    const std::string name = Name(s);
    // Each question's key carries the state it asks about, so a confirmation holds only while that
    // state is unchanged.
    if (s.kurs == kKursNone)
        fragen.push_back({Format("kurs:%d", s.lizenz),
                          Format("Für %s ist kein Kurs erfasst; er kann am PC nachgetragen "
                                 "werden. Resultat trotzdem speichern?",
                                 name.c_str())});
    if (e.punkte > kHoechstesResultat)
        fragen.push_back({Format("hoch:%d", e.punkte),
                          Format("Das Resultat %d ist höher als %d Punkte. Trotzdem speichern?",
                                 e.punkte, kHoechstesResultat)});
    // A record with id 0 gets no question about an earlier result.
    if (s.id == 0) return fragen;
    const std::string neu =
        e.punkte > 0 ? Format("durch %d ersetzen", e.punkte) : std::string("löschen");
    // The "doppelt" key includes the herkunft number, so a newer entry by anyone changes the key
    // and asks again.
    if (const Herkunft* h = Stehend(s)) {
        // The station's own last entry, corrected on purpose: no question.
        const bool eigeneKorrektur =
            e.korrektur && h->stationId == stationId && LetzteLizenz(stationId) == s.lizenz;
        if (!eigeneKorrektur)
            fragen.push_back(
                {Format("doppelt:%d:%llu", s.id, static_cast<unsigned long long>(h->nummer)),
                 Format("%s (Lizenz %d) wurde schon erfasst: %s. Resultat %s?", name.c_str(),
                        s.lizenz, Bisher(s).c_str(), neu.c_str())});
    } else if (s.punkte > 0 && (e.punkte != s.punkte || e.tiefschuss != s.tiefschuss)) {
        fragen.push_back({Format("ersetzen:%d:%d:%d", s.id, s.punkte, s.tiefschuss),
                          Format("%s hat schon ein Resultat: %s. Resultat %s?", name.c_str(),
                                 Bisher(s).c_str(), neu.c_str())});
    }
    return fragen;
}

StationBook::Result StationBook::Eintragen(CKVDoc& doc, int stationId, const std::string& station,
                                           const StationEintrag& e) {
    Result result;
    _schuetze* s = doc.FindSchuetzeByLizenz(e.lizenz);
    std::unique_ptr<_schuetze> neu;
    if (!s) {
        const _stammdaten* st = doc.FindStammdaten(e.lizenz);
        if (st) neu = SchuetzeAusStammdaten(doc, *st, e.lizenz);
        if (!neu) {
            // Repeats the lookup to reuse its message for a lizenz that cannot be entered.
            result.meldung = Nachschlagen(doc, e.lizenz).fehler;
            return result;
        }
    }
    const _schuetze& shown = s ? *s : *neu;
    // Only unconfirmed questions are returned, so every key must be confirmed before the save goes
    // through.
    for (StationFrage& f : Fragen(shown, stationId, e))
        if (!Bestaetigt(e, f.key)) result.fragen.push_back(std::move(f));
    if (!result.fragen.empty()) {
        result.status = Result::kFrage;
        return result;
    }

    int id = 0;
    if (neu) {
        neu->punkte = e.punkte;
        neu->tiefschuss = e.tiefschuss;
        id = SchuetzeAufnehmen(doc, std::move(neu));
        result.changed = true;
    } else {
        id = s->id;
        result.changed = ResultatSetzen(doc, *s, e.punkte, e.tiefschuss);
    }
    // The herkunft entry stores the values as the document holds them after saving, which is what
    // Stehend compares later.
    const _schuetze& saved = *doc.FindSchuetze(id);
    Herkunft& h = herkunft_[id];
    h.stationId = stationId;
    h.lizenz = saved.lizenz;
    h.station = station;
    h.zeit = Uhrzeit();
    h.punkte = saved.punkte;
    h.tiefschuss = saved.tiefschuss;
    // The number grows with each save and is not reset by Clear, so "doppelt" keys never repeat.
    h.nummer = ++nummer_;
    std::vector<int>& liste = eintraege_[stationId];
    // Removes any earlier position of the id and puts it first. The list is then cut to
    // kMaxZeilen, newest first.
    std::erase(liste, id);
    liste.insert(liste.begin(), id);
    if (liste.size() > kMaxZeilen) liste.resize(kMaxZeilen);

    result.status = Result::kGespeichert;
    const std::string name = Name(saved);
    // Saving 0 points reports a deletion.
    result.meldung = saved.punkte > 0 ? Format("%s: %d", name.c_str(), saved.punkte)
                                      : Format("%s: Resultat gelöscht", name.c_str());
    result.stepName = Format("Resultat von %s: %s", station.c_str(), name.c_str());
    return result;
}

std::vector<StationZeile> StationBook::LetzteEintraege(CKVDoc& doc, int stationId) const {
    std::vector<StationZeile> zeilen;
    auto it = eintraege_.find(stationId);
    if (it == eintraege_.end()) return zeilen;
    for (int id : it->second) {
        if (zeilen.size() == kMaxZeilen) break;
        const _schuetze* s = doc.FindSchuetze(id);
        // Ids no longer in the document are skipped.
        if (!s) continue;
        auto h = herkunft_.find(id);
        zeilen.push_back({s->lizenz, Name(*s), SektionName(doc, s->sektion),
                          ResultatText(s->punkte),
                          h != herkunft_.end() ? h->second.zeit : std::string()});
    }
    return zeilen;
}

// Gives the lizenz of the station's newest entry, or 0 when it has none.
int StationBook::LetzteLizenz(int stationId) const {
    auto it = eintraege_.find(stationId);
    if (it == eintraege_.end() || it->second.empty()) return 0;
    auto h = herkunft_.find(it->second.front());
    return h != herkunft_.end() ? h->second.lizenz : 0;
}

void StationBook::Clear() {
    herkunft_.clear();
    eintraege_.clear();
}

}  // namespace korvane
