/*
 * Merges another file's sections, groups and shooters into the open file in two steps.
 * PlaneZusammenfuehrung uses Matcher to find each of their records' counterpart in the open file
 * and builds a MergePlan entry per record, listing the fields that differ and an action; the user
 * then sets each differing entry's choice. WendeZusammenfuehrungAn walks the plan in order, adding
 * new records and copying chosen ones while translating section and group ids into the open file's
 * ids, then marks the document modified and recalculates. ZusammenfuehrungText reports the plan as
 * text.
 */
#include "imports/Zusammenfuehren.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "forms/SchuetzeRegeln.h"
#include "imports/ImportWerte.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// Finds the records of the open file that records of the other file stand for.
class Matcher {
public:
    // Sections are keyed by compared name, groups by section id and compared name, shooters by
    // license when they have one and always by name, first name and birth date. map::emplace keeps
    // the first record under a key, so among duplicates the earliest in the open file is matched.
    Matcher(const CKVDoc& mine, const CKVDoc& theirs) : mine_(mine), theirs_(theirs) {
        for (const auto& s : mine.Sektionen()) sektionen_.emplace(VergleichsText(s->name), s->id);
        for (const auto& g : mine.Gruppen())
            gruppen_.emplace(std::pair(g->sektion, VergleichsText(g->name)), g->id);
        for (const auto& s : mine.Schuetzen()) {
            if (s->lizenz) lizenzen_.emplace(s->lizenz, s->id);
            personen_.emplace(PersonKey(*s), s->id);
        }
    }

    // 0 when their id is unknown or no section has the same compared name.
    int Sektion(int theirId) const {
        const _sektion* s = theirs_.FindSektion(theirId);
        if (!s) return 0;
        const auto it = sektionen_.find(VergleichsText(s->name));
        return it == sektionen_.end() ? 0 : it->second;
    }
    // Their group's section is translated first, so a group matches only a same-named group of the
    // corresponding section; an unmatched section gives the key section 0.
    int Gruppe(int theirId) const {
        const _gruppe* g = theirs_.FindGruppe(theirId);
        if (!g) return 0;
        const auto it = gruppen_.find(std::pair(Sektion(g->sektion), VergleichsText(g->name)));
        return it == gruppen_.end() ? 0 : it->second;
    }
    // A shooter with a license matches only by license, never by person; 0 means no match.
    int Schuetze(const _schuetze& s) const {
        if (s.lizenz) {
            const auto it = lizenzen_.find(s.lizenz);
            return it == lizenzen_.end() ? 0 : it->second;
        }
        const auto it = personen_.find(PersonKey(s));
        return it == personen_.end() ? 0 : it->second;
    }

private:
    static std::tuple<std::string, std::string, std::string> PersonKey(const _schuetze& s) {
        return {VergleichsText(s.name), VergleichsText(s.vorname), FormatDate(s.birthdate)};
    }

    const CKVDoc& mine_;
    const CKVDoc& theirs_;
    std::map<std::string, int> sektionen_;
    std::map<std::pair<int, std::string>, int> gruppen_;
    std::map<int, int> lizenzen_;
    std::map<std::tuple<std::string, std::string, std::string>, int> personen_;
};

// A field is listed only when its texts differ.
void Compare(MergeEintrag& e, const char* feld, const std::string& meins,
             const std::string& ihres) {
    if (meins != ihres) e.felder.push_back({feld, meins, ihres});
}

std::string Name(const CKVDoc& doc, const _sektion* s) {
    (void)doc;
    return s ? RecordToUtf8(s->name) : "-";
}

// Runs only for matched records; an unmatched entry keeps MergeEintrag's default action.
void Finish(MergeEintrag& e) {
    e.aktion = e.felder.empty() ? MergeAktion::Gleich : MergeAktion::Abweichend;
}

}  // namespace

int MergePlan::Anzahl(MergeAktion aktion) const {
    return static_cast<int>(
        std::count_if(eintraege.begin(), eintraege.end(),
                      [aktion](const MergeEintrag& e) { return e.aktion == aktion; }));
}

// The differing entries still undecided, the count the summary shows as "offen".
int MergePlan::Offen() const {
    return static_cast<int>(
        std::count_if(eintraege.begin(), eintraege.end(), [](const MergeEintrag& e) {
            return e.aktion == MergeAktion::Abweichend && e.wahl == MergeWahl::Offen;
        }));
}

// New and equal entries keep their choice.
void MergePlan::WaehleAlle(MergeWahl wahl) {
    for (MergeEintrag& e : eintraege)
        if (e.aktion == MergeAktion::Abweichend) e.wahl = wahl;
}

std::string MergePlan::Zusammenfassung() const {
    return Format("%d neu, %d gleich, %d abweichend (%d offen)", Anzahl(MergeAktion::Neu),
                  Anzahl(MergeAktion::Gleich), Anzahl(MergeAktion::Abweichend), Offen());
}

// Entries go in as sections, then groups, then shooters; WendeZusammenfuehrungAn relies on that
// order to translate ids.
MergePlan PlaneZusammenfuehrung(const CKVDoc& mine, const CKVDoc& theirs) {
    MergePlan plan;
    const Matcher m(mine, theirs);
    for (const auto& s : theirs.Sektionen()) {
        MergeEintrag e;
        e.art = MergeArt::Sektion;
        e.ihreId = s->id;
        e.meineId = m.Sektion(s->id);
        e.bezeichnung = "Sektion " + RecordToUtf8(s->name);
        if (const _sektion* my = mine.FindSektion(e.meineId)) {
            Compare(e, "Vereinsnummer", RecordToUtf8(my->vereinsnummer),
                    RecordToUtf8(s->vereinsnummer));
            Compare(e, "Kursbestand", std::to_string(my->kursbestand),
                    std::to_string(s->kursbestand));
            Compare(e, "Leiter", RecordToUtf8(my->leitername), RecordToUtf8(s->leitername));
            Compare(e, "Strasse", RecordToUtf8(my->leiterstrasse), RecordToUtf8(s->leiterstrasse));
            Compare(e, "Ort", RecordToUtf8(my->leiterort), RecordToUtf8(s->leiterort));
            Compare(e, "Telefon", RecordToUtf8(my->leitertelefon), RecordToUtf8(s->leitertelefon));
            Compare(e, "E-Mail", RecordToUtf8(my->leiteremail), RecordToUtf8(s->leiteremail));
            Finish(e);
        }
        plan.eintraege.push_back(std::move(e));
    }
    for (const auto& g : theirs.Gruppen()) {
        MergeEintrag e;
        e.art = MergeArt::Gruppe;
        e.ihreId = g->id;
        e.meineId = m.Gruppe(g->id);
        e.bezeichnung = "Gruppe " + RecordToUtf8(g->name) + " (" +
                        Name(theirs, theirs.FindSektion(g->sektion)) + ")";
        if (const _gruppe* my = mine.FindGruppe(e.meineId)) {
            Compare(e, "Jugendgruppe", my->IsJugend() ? "ja" : "nein",
                    g->IsJugend() ? "ja" : "nein");
            Finish(e);
        }
        plan.eintraege.push_back(std::move(e));
    }
    for (const auto& s : theirs.Schuetzen()) {
        MergeEintrag e;
        e.ihreId = s->id;
        e.meineId = m.Schuetze(*s);
        e.bezeichnung = "Schütze " + RecordToUtf8(Trim(s->name + " " + s->vorname)) +
                        (s->lizenz ? Format(" (Lizenz %d)", s->lizenz) : std::string());
        if (const _schuetze* my = mine.FindSchuetze(e.meineId)) {
            Compare(e, "Name", RecordToUtf8(my->name), RecordToUtf8(s->name));
            Compare(e, "Vorname", RecordToUtf8(my->vorname), RecordToUtf8(s->vorname));
            Compare(e, "Geburtsdatum", FormatDate(my->birthdate), FormatDate(s->birthdate));
            Compare(e, "Geschlecht", my->IsWeiblich() ? "w" : "m", s->IsWeiblich() ? "w" : "m");
            Compare(e, "Kurs", KursAnzeige(my->kurs), KursAnzeige(s->kurs));
            // The section and group compare by what they stand for in the open file.
            const int sektion = m.Sektion(s->sektion);
            if (sektion != my->sektion)
                e.felder.push_back({"Sektion", Name(mine, mine.FindSektion(my->sektion)),
                                    Name(theirs, theirs.FindSektion(s->sektion))});
            const int gruppe = m.Gruppe(s->gruppe);
            // The second test catches their group having no counterpart while mine has none: both
            // ids are 0, yet their shooter is in a group the open file lacks.
            if (gruppe != my->gruppe || (s->gruppe && !gruppe)) {
                const _gruppe* a = mine.FindGruppe(my->gruppe);
                const _gruppe* b = theirs.FindGruppe(s->gruppe);
                e.felder.push_back(
                    {"Gruppe", a ? RecordToUtf8(a->name) : "-", b ? RecordToUtf8(b->name) : "-"});
            }
            // A result entered on one side only is no conflict: it is taken.
            if (my->punkte && s->punkte &&
                (my->punkte != s->punkte || my->tiefschuss != s->tiefschuss)) {
                e.felder.push_back({"Resultat", Format("%d/%d", my->punkte, my->tiefschuss),
                                    Format("%d/%d", s->punkte, s->tiefschuss)});
                e.resultatKonflikt = true;
            }
            // Finish runs before the one-sided result is added, so that result is never a
            // conflict: a shooter otherwise equal, with no points here and 95/2 there, becomes
            // Abweichend with Ihres chosen, while one that differs elsewhere keeps its open
            // choice.
            Finish(e);
            if (!my->punkte && s->punkte) {
                e.felder.push_back({"Resultat", "-", Format("%d/%d", s->punkte, s->tiefschuss)});
                e.resultatNurIhres = true;
                if (e.aktion == MergeAktion::Gleich) {
                    e.aktion = MergeAktion::Abweichend;
                    e.wahl = MergeWahl::Ihres;
                }
            }
        }
        plan.eintraege.push_back(std::move(e));
    }
    return plan;
}

int WendeZusammenfuehrungAn(CKVDoc& mine, const CKVDoc& theirs, const MergePlan& plan) {
    std::map<int, int> sektionen, gruppen;  // their id -> my id
    int count = 0;
    // A record is taken when it is new, or when it differs and the other file's side was chosen.
    auto take = [](const MergeEintrag& e) {
        return e.aktion == MergeAktion::Neu ||
               (e.aktion == MergeAktion::Abweichend && e.wahl == MergeWahl::Ihres);
    };
    // Sections and groups fill the id maps before the shooters after them use them.
    for (const MergeEintrag& e : plan.eintraege) {
        if (e.art == MergeArt::Sektion) {
            const _sektion* s = theirs.FindSektion(e.ihreId);
            if (!s) continue;
            if (e.aktion == MergeAktion::Neu) {
                _sektion copy = *s;
                // The id AddSektion gives the copy is recorded for their groups and shooters.
                sektionen[e.ihreId] = mine.AddSektion(std::move(copy));
                ++count;
                continue;
            }
            // A matched section is mapped even when not taken, so its groups and shooters still
            // land in it.
            sektionen[e.ihreId] = e.meineId;
            if (!take(e)) continue;
            _sektion* my = mine.FindSektion(e.meineId);
            my->vereinsnummer = s->vereinsnummer;
            my->kursbestand = s->kursbestand;
            my->leitername = s->leitername;
            my->leiterstrasse = s->leiterstrasse;
            my->leiterort = s->leiterort;
            my->leitertelefon = s->leitertelefon;
            my->leiteremail = s->leiteremail;
            ++count;
        } else if (e.art == MergeArt::Gruppe) {
            const _gruppe* g = theirs.FindGruppe(e.ihreId);
            if (!g) continue;
            if (e.aktion == MergeAktion::Neu) {
                _gruppe copy = *g;
                // operator[] gives 0 for a section not in the map.
                copy.sektion = sektionen[g->sektion];
                gruppen[e.ihreId] = mine.AddGruppe(std::move(copy));
                ++count;
                continue;
            }
            gruppen[e.ihreId] = e.meineId;
            if (!take(e)) continue;
            _gruppe* my = mine.FindGruppe(e.meineId);
            // The plan compares only these flags, so only they are copied.
            my->flags = g->flags;
            ++count;
        } else {
            const _schuetze* s = theirs.FindSchuetze(e.ihreId);
            if (!s) continue;
            if (!take(e)) {
                // A result entered only in the other file is taken, whatever else differs.
                if (_schuetze* my = mine.FindSchuetze(e.meineId); my && e.resultatNurIhres) {
                    my->punkte = s->punkte;
                    my->tiefschuss = s->tiefschuss;
                    ++count;
                }
                continue;
            }
            // The copy gets the open file's ids for section and group; an unmapped one becomes 0.
            _schuetze copy = *s;
            copy.sektion = sektionen[s->sektion];
            copy.gruppe = s->gruppe ? gruppen[s->gruppe] : 0;
            if (e.aktion == MergeAktion::Neu) {
                mine.AddSchuetze(std::move(copy));
            } else if (_schuetze* my = mine.FindSchuetze(e.meineId)) {
                // Keeps the open file's id, so the record is replaced in place.
                copy.id = my->id;
                // A result entered only here stays when the other file has none.
                if (!copy.punkte) {
                    copy.punkte = my->punkte;
                    copy.tiefschuss = my->tiefschuss;
                }
                *my = std::move(copy);
            }
            ++count;
        }
    }
    // With nothing taken the document stays unmodified and nothing is recalculated.
    if (count == 0) return 0;
    mine.SetModified(true);
    // The recalculation runs over every section and group of the open file, not only those
    // touched.
    for (const auto& s : mine.Sektionen()) NachSchuetzeNeuBerechnen(mine, s->id, s->id, 0, 0);
    for (const auto& g : mine.Gruppen()) CalcGruppe(mine, g->id);
    return count;
}

// One line per entry, with a differing entry's fields indented below it, then the summary, such as
// "3 neu, 10 gleich, 2 abweichend (1 offen)".
std::string ZusammenfuehrungText(const MergePlan& plan) {
    std::string out;
    for (const MergeEintrag& e : plan.eintraege) {
        out += e.bezeichnung + ": ";
        if (e.aktion == MergeAktion::Neu) {
            out += "neu, übernommen\n";
            continue;
        }
        if (e.aktion == MergeAktion::Gleich) {
            out += "gleich\n";
            continue;
        }
        out += e.wahl == MergeWahl::Ihres   ? "abweichend, übernommen"
               : e.wahl == MergeWahl::Meins ? "abweichend, meine Angaben behalten"
                                            : "abweichend, nicht entschieden";
        if (e.resultatKonflikt) out += " (Resultat auf beiden Seiten verschieden)";
        out += "\n";
        for (const MergeFeld& f : e.felder)
            out += "  " + f.feld + ": meine " + f.meins + ", andere " + f.ihres + "\n";
    }
    return out + plan.Zusammenfassung() + "\n";
}

}  // namespace korvane
