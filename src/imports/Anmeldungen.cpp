/*
 * Turns the rows of an imported list into a preview of shooter records, then writes that preview
 * into the competition. BerechneAnmeldungen builds a Rechner, which indexes the document's
 * sections by compared name and club number and its shooters by licence. It then checks each data
 * row in order and records an action, a reason and the record as it would be written. Sections and
 * groups that a row names but the document lacks are collected once each in the preview and
 * referred to by index. WendeAnmeldungenAn therefore creates them first and maps those indices to
 * the new ids before it writes the shooters.
 */
#include "imports/Anmeldungen.h"

#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "forms/SchuetzeRegeln.h"
#include "imports/ImportWerte.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// A course as lists write it: 1 to 6, "U15"/"Jugend", "Leiter"; nullopt for anything else.
std::optional<int> KursAusText(std::string_view text) {
    // Example: " Jugend " and "7" both give kKursJugend, "3" gives 3, and "0" or "33" give
    // nullopt.
    const std::string t = LowerAscii(Trim(text));
    if (t.size() == 1 && t[0] >= '1' && t[0] <= '6') return t[0] - '0';
    if (t == "u15" || t == "jugend" || t == "jj" || t == "7") return kKursJugend;
    if (t == "leiter" || t == "l" || t == "10") return kKursLeiter;
    return std::nullopt;
}

// Female for "w", "weiblich", "f", "frau"; male for "m", "männlich", "herr".
std::optional<bool> WeiblichAusText(std::string_view text) {
    const std::string t = LowerAscii(Trim(text));
    if (t == "w" || t == "weiblich" || t == "f" || t == "frau") return true;
    if (t == "m" || t == "männlich" || t == "maennlich" || t == "herr") return false;
    return std::nullopt;
}

// Joins parts with "; ", the separator the grund text uses; an empty target gets no leading
// separator.
void Append(std::string& to, std::string_view part) {
    if (!to.empty()) to += "; ";
    to += part;
}

// Where a row's section or group is: an existing record's id, or the name of one to be
// created (record bytes).
struct Ziel {
    // Non-zero when the row resolves to a record the document already holds.
    int id = 0;
    // The trimmed cell text of a section or group to be created; it is meant only while id is 0.
    std::string neu;
};

class Rechner {
public:
    // The indexes are built once from the document as it stands. Among sections with equal
    // compared names or club numbers the first wins, because emplace keeps an existing entry.
    // Shooters with licence 0 are left out, so a row without a licence never matches one.
    Rechner(const CKVDoc& doc, const Zuordnung& z) : doc_(doc), z_(z) {
        for (const auto& s : doc.Sektionen()) {
            sektionByName_.emplace(VergleichsText(s->name), s->id);
            if (!s->vereinsnummer.empty()) sektionByNummer_.emplace(s->vereinsnummer, s->id);
        }
        for (size_t i = 0; i < doc.SchuetzeCount(); ++i) {
            const _schuetze& s = doc.SchuetzeAt(i);
            if (s.lizenz) schuetzeByLizenz_.emplace(s.lizenz, i);
        }
    }

    AnmeldungenVorschau Run(const Tabelle& t) {
        // The first table row is skipped when the mapping marks it as a heading. Run moves the
        // preview out, so each Rechner serves a single table.
        for (size_t i = z_.kopfzeile ? 1 : 0; i < t.zeilen.size(); ++i) Row(t.zeilen[i]);
        return std::move(v_);
    }

private:
    // The cell of a mapped field; nullopt when no column holds it.
    std::optional<std::string_view> Cell(const TabellenZeile& row, Feld f) const {
        const std::optional<size_t> c = z_.SpalteVon(f);
        if (!c) return std::nullopt;
        return std::string_view(Zelle(row, *c));
    }
    // Folds an unmapped field and an empty cell into the same empty view; Row uses Cell where the
    // two must differ, as for Vorname.
    std::string_view Text(const TabellenZeile& row, Feld f) const {
        return Cell(row, f).value_or(std::string_view());
    }

    // Each refuse call ends the row with its reason. The checks run licence, name, birth date,
    // sex, course, section, group; new sections and groups are registered only after all of them
    // pass, so a refused row never adds one.
    void Row(const TabellenZeile& row) {
        AnmeldungZeile out;
        out.zeile = row.nummer;
        const std::string name = Utf8ToCp1252(Text(row, Feld::Name));
        const std::string vorname = Utf8ToCp1252(Text(row, Feld::Vorname));
        // Set before any check so that a refused row still shows the name from its cells; an
        // accepted row replaces it at the end with the merged record's name.
        out.anzeigeName = RecordToUtf8(Trim(name + " " + vorname));
        auto refuse = [&](std::string grund) {
            out.aktion = AnmeldungAktion::Abgelehnt;
            out.grund = std::move(grund);
            v_.zeilen.push_back(std::move(out));
        };

        // The licence, and the shooter it names in the competition.
        int lizenz = 0;
        const std::string_view lizenzText = Text(row, Feld::Lizenz);
        if (!lizenzText.empty()) {
            const std::optional<int> n = ImportZahl(lizenzText);
            if (!n) return refuse("Lizenz " + Angefuehrt(lizenzText) + " ist keine Zahl");
            lizenz = *n;
        }
        if (lizenz) {
            // The first row with a licence keeps it; any later row with the same licence is
            // refused and names that first row's number.
            const auto [it, fresh] = zeilenByLizenz_.emplace(lizenz, row.nummer);
            if (!fresh)
                return refuse(Format("Lizenz %d steht schon in Zeile %d", lizenz, it->second));
        }
        const auto found = lizenz ? schuetzeByLizenz_.find(lizenz) : schuetzeByLizenz_.end();
        const _schuetze* alt =
            found != schuetzeByLizenz_.end() ? &doc_.SchuetzeAt(found->second) : nullptr;
        // A row may leave the name empty only when its licence names a shooter already entered;
        // that shooter's name is then kept.
        if (Trim(name).empty() && !alt) return refuse("kein Name");

        std::string notes;
        // An existing shooter is copied, id included, so the written record replaces it; a new one
        // starts from default values.
        _schuetze s = alt ? *alt : _schuetze{};
        s.lizenz = lizenz;
        // For a shooter in the competition an empty cell keeps what is entered.
        auto take = [&](std::string& field, const std::string& value) {
            // For a new shooter the trimmed value is always taken, even when empty; for an
            // existing one only a non-empty value overwrites.
            if (!alt || !Trim(value).empty()) field = std::string(Trim(value));
        };
        take(s.name, name);
        // Vorname is taken only when a column is mapped to it, so without such a column the copied
        // or default first name stays.
        if (Cell(row, Feld::Vorname)) take(s.vorname, vorname);

        const std::string_view datum = Text(row, Feld::Geburtsdatum);
        if (!datum.empty()) {
            const std::optional<DateTime> d = ImportDatum(datum);
            if (!d) return refuse("Geburtsdatum " + Angefuehrt(datum) + " ist kein Datum");
            // A year alone keeps the full date entered for that year.
            if (!IstNurJahrgang(datum)) {
                s.birthdate = *d;
            } else if (!alt || !alt->birthdate.valid || alt->birthdate.year != d->year) {
                s.birthdate = *d;
                Append(notes, "nur Jahrgang: " + FormatDate(*d));
            }
        } else if (!alt) {
            // A new shooter with no birth date cell gets a default DateTime.
            s.birthdate = DateTime{};
        }

        const std::string_view geschlecht = Text(row, Feld::Geschlecht);
        if (!geschlecht.empty()) {
            const std::optional<bool> w = WeiblichAusText(geschlecht);
            if (!w) return refuse("Geschlecht " + Angefuehrt(geschlecht) + " unbekannt (m oder w)");
            // Sets or clears only the female bit; other flag bits are kept.
            s.flags =
                *w ? (s.flags | _schuetze::kFlagWeiblich) : (s.flags & ~_schuetze::kFlagWeiblich);
        }

        const std::string_view kursText = Text(row, Feld::Kurs);
        if (!kursText.empty()) {
            const std::optional<int> k = KursAusText(kursText);
            if (!k) return refuse("Kurs " + Angefuehrt(kursText) + " unbekannt (1–6, U15, Leiter)");
            s.kurs = *k;
        } else if (!alt) {
            s.kurs = kKursNone;
            if (s.birthdate.valid) {
                s.kurs = KursNachAlter(doc_.jahr - s.birthdate.year);
                Append(notes, s.kurs == kKursNone ? std::string("Kurs offen (Alter)")
                                                  : "Kurs aus dem Alter: " + KursAnzeige(s.kurs));
            } else {
                Append(notes, "Kurs offen");
            }
        }
        // The U15 flag follows the final course on every accepted row, so a course changed away
        // from Jugend clears it.
        s.flags = s.kurs == kKursJugend ? (s.flags | _schuetze::kFlagU15)
                                        : (s.flags & ~_schuetze::kFlagU15);

        // Starts from the existing shooter's section so that an empty cell keeps it; a new shooter
        // starts at 0.
        Ziel sektion{alt ? alt->sektion : 0, {}};
        const std::string sektionText = Utf8ToCp1252(Text(row, Feld::Sektion));
        if (!sektionText.empty()) {
            sektion = SektionZu(sektionText);
        } else if (!alt && lizenz) {
            // Looks the section up only; the document stays as it is.
            if (const _stammdaten* st = doc_.FindStammdaten(lizenz))
                if (const _sektion* sek =
                        SektionNachMitgliedschaft(const_cast<CKVDoc&>(doc_), *st,
                                                  s.kurs == kKursLeiter || s.kurs == kKursJugend))
                    sektion.id = sek->id;
        }
        // Refused when neither the cell, the existing record nor the master memberships yield a
        // section.
        if (sektion.id == 0 && sektion.neu.empty()) return refuse("keine Sektion");

        Ziel gruppe{alt ? alt->gruppe : 0, {}};
        const std::string gruppeText = Utf8ToCp1252(Text(row, Feld::Gruppe));
        if (!gruppeText.empty()) {
            // A group found by name must carry the same section id as the row's resolved section.
            if (const _gruppe* g = doc_.FindGruppeByName(gruppeText)) {
                if (g->sektion != sektion.id)
                    return refuse("Gruppe " + Angefuehrt(RecordToUtf8(g->name)) +
                                  " gehört zu einer anderen Sektion");
                gruppe.id = g->id;
            } else {
                // A group name already pending from an earlier row must point to the same section,
                // as SameSektion compares it, or the row is refused; otherwise NeueGruppeZu reuses
                // the pending entry.
                const auto it = neueGruppen_.find(VergleichsText(gruppeText));
                if (it != neueGruppen_.end() && !SameSektion(v_.neueGruppen[it->second], sektion))
                    return refuse("Gruppe " + Angefuehrt(RecordToUtf8(gruppeText)) +
                                  " gehört zu einer anderen Sektion");
                gruppe = {0, std::string(Trim(gruppeText))};
            }
        } else if (sektion.id != s.sektion) {
            // s.sektion still holds the copied section here, so a shooter moved to another section
            // with an empty group cell loses the old group.
            gruppe = {};  // a group stays with its section
        }

        // From here the row is accepted: the section and group it names are created.
        out.neueSektion = NeueSektion(sektion, notes);
        // NeueSektion runs first because its index goes into the new group, which lets
        // WendeAnmeldungenAn give the group the created section's id.
        out.neueGruppe = NeueGruppeZu(gruppe, sektion, out.neueSektion, s.kurs, notes);
        // Both ids stay 0 for records to be created; out.neueSektion and out.neueGruppe carry the
        // indices instead.
        s.sektion = sektion.id;
        s.gruppe = gruppe.id;

        if (!alt) {
            out.aktion = AnmeldungAktion::Neu;
        } else {
            // Runs after the indices are set so pending section and group names appear in the
            // diff; the diff is placed before the import's own notes.
            std::string diff = Unterschiede(*alt, s, out);
            out.aktion = diff.empty() ? AnmeldungAktion::Gleich : AnmeldungAktion::Aendern;
            if (!diff.empty()) notes = diff + (notes.empty() ? "" : "; " + notes);
        }
        out.grund = std::move(notes);
        out.anzeigeName = RecordToUtf8(Trim(s.name + " " + s.vorname));
        out.schuetze = std::move(s);
        v_.zeilen.push_back(std::move(out));
    }

    // Tries the compared name first, then the trimmed text as a club number, else the trimmed text
    // becomes a section to create. Example: " Bern " matches a section named "BERN", and "1234"
    // matches club number 1234 when no section is named "1234".
    Ziel SektionZu(const std::string& text) {
        const std::string key = VergleichsText(text);
        if (auto it = sektionByName_.find(key); it != sektionByName_.end()) return {it->second, {}};
        if (auto it = sektionByNummer_.find(std::string(Trim(text))); it != sektionByNummer_.end())
            return {it->second, {}};
        return {0, std::string(Trim(text))};
    }

    // A group pending under a new section matches only a section also to be created with the same
    // compared name; one under an existing section matches only that non-zero id.
    bool SameSektion(const NeueGruppe& g, const Ziel& sektion) const {
        if (g.neueSektion >= 0)
            return sektion.id == 0 &&
                   VergleichsText(v_.neueSektionen[static_cast<size_t>(g.neueSektion)].name) ==
                       VergleichsText(sektion.neu);
        return g.gruppe.sektion == sektion.id && sektion.id != 0;
    }

    // Returns -1 for an existing section. Otherwise each distinct compared name is added to
    // neueSektionen once and later rows get its index, while the note is added on every row that
    // needs the section.
    int NeueSektion(const Ziel& sektion, std::string& notes) {
        if (sektion.id) return -1;
        const auto [it, fresh] = neueSektionen_.emplace(VergleichsText(sektion.neu),
                                                        static_cast<int>(v_.neueSektionen.size()));
        if (fresh) {
            _sektion s;
            s.name = sektion.neu;
            v_.neueSektionen.push_back(std::move(s));
        }
        Append(notes, "Sektion " + Angefuehrt(RecordToUtf8(sektion.neu)) + " wird erstellt");
        return it->second;
    }

    int NeueGruppeZu(Ziel& gruppe, const Ziel& sektion, int neueSektion, int kurs,
                     std::string& notes) {
        // Returns -1 when no group is to be created; the first row naming a compared name defines
        // the group, with its section and youth flag, and later rows reuse its index.
        if (gruppe.neu.empty()) return -1;
        const auto [it, fresh] = neueGruppen_.emplace(VergleichsText(gruppe.neu),
                                                      static_cast<int>(v_.neueGruppen.size()));
        if (fresh) {
            NeueGruppe g;
            g.gruppe.name = gruppe.neu;
            // Stays 0 when the section is itself new; neueSektion then holds its index.
            g.gruppe.sektion = sektion.id;
            // A group started by a youth shooter is a youth group, as in the shooter dialog.
            if (kurs == kKursJugend) g.gruppe.flags |= _gruppe::kFlagJugend;
            g.neueSektion = neueSektion;
            v_.neueGruppen.push_back(std::move(g));
        }
        Append(notes, "Gruppe " + Angefuehrt(RecordToUtf8(gruppe.neu)) + " wird erstellt");
        return it->second;
    }

    // Names a pending section by index, otherwise looks the id up; "-" when none is found.
    std::string SektionName(int id, int neu) const {
        if (neu >= 0) return RecordToUtf8(v_.neueSektionen[static_cast<size_t>(neu)].name);
        const _sektion* s = doc_.FindSektion(id);
        return s ? RecordToUtf8(s->name) : "-";
    }

    std::string GruppeName(int id, int neu) const {
        if (neu >= 0) return RecordToUtf8(v_.neueGruppen[static_cast<size_t>(neu)].gruppe.name);
        const _gruppe* g = doc_.FindGruppe(id);
        return g ? RecordToUtf8(g->name) : "-";
    }

    // Compares the shown text of each field, so values that display alike count as unchanged; a
    // difference reads like "Geschlecht: m → w". The old side uses existing ids only, the new side
    // the row's pending indices.
    std::string Unterschiede(const _schuetze& a, const _schuetze& b,
                             const AnmeldungZeile& row) const {
        std::string diff;
        auto differs = [&](const char* what, const std::string& x, const std::string& y) {
            if (x != y) Append(diff, std::string(what) + ": " + x + " → " + y);
        };
        differs("Name", RecordToUtf8(a.name), RecordToUtf8(b.name));
        differs("Vorname", RecordToUtf8(a.vorname), RecordToUtf8(b.vorname));
        differs("Geburtsdatum", FormatDate(a.birthdate), FormatDate(b.birthdate));
        differs("Geschlecht", a.IsWeiblich() ? "w" : "m", b.IsWeiblich() ? "w" : "m");
        differs("Kurs", KursAnzeige(a.kurs), KursAnzeige(b.kurs));
        differs("Sektion", SektionName(a.sektion, -1), SektionName(b.sektion, row.neueSektion));
        differs("Gruppe", GruppeName(a.gruppe, -1), GruppeName(b.gruppe, row.neueGruppe));
        return diff;
    }

    const CKVDoc& doc_;
    const Zuordnung& z_;
    AnmeldungenVorschau v_;
    // Compared section name (record bytes) to section id.
    std::unordered_map<std::string, int> sektionByName_;
    // Club number as stored, matched against the trimmed cell text.
    std::unordered_map<std::string, int> sektionByNummer_;
    // Licence to index in the document's shooter list.
    std::unordered_map<int, size_t> schuetzeByLizenz_;
    // Licence to the list row that first used it.
    std::unordered_map<int, int> zeilenByLizenz_;
    // Compared name to index in v_.neueSektionen, so each section is created once.
    std::unordered_map<std::string, int> neueSektionen_;
    // Compared name to index in v_.neueGruppen, so each group is created once.
    std::unordered_map<std::string, int> neueGruppen_;
};

}  // namespace

int AnmeldungenVorschau::Anzahl(AnmeldungAktion aktion) const {
    int n = 0;
    for (const AnmeldungZeile& z : zeilen) n += z.aktion == aktion;
    return n;
}

std::string AnmeldungenVorschau::Zusammenfassung() const {
    // An empty list gives a fixed sentence instead of four zero counts.
    if (zeilen.empty()) return "Die Liste enthält keine Anmeldungen.";
    const int neu = Anzahl(AnmeldungAktion::Neu);
    // Only the new-shooter count and the section and group counts choose singular or plural; the
    // other labels stay the same for any count.
    std::string out =
        Format("%d %s, %d geändert, %d unverändert, %d abgelehnt", neu,
               neu == 1 ? "neuer Schütze" : "neue Schützen", Anzahl(AnmeldungAktion::Aendern),
               Anzahl(AnmeldungAktion::Gleich), Anzahl(AnmeldungAktion::Abgelehnt));
    if (!neueSektionen.empty())
        out += Format("; %zu %s", neueSektionen.size(),
                      neueSektionen.size() == 1 ? "neue Sektion" : "neue Sektionen");
    if (!neueGruppen.empty())
        out += Format("; %zu %s", neueGruppen.size(),
                      neueGruppen.size() == 1 ? "neue Gruppe" : "neue Gruppen");
    return out;
}

const char* AktionText(AnmeldungAktion aktion) {
    switch (aktion) {
        case AnmeldungAktion::Neu:
            return "neu";
        case AnmeldungAktion::Aendern:
            return "ändern";
        case AnmeldungAktion::Gleich:
            return "unverändert";
        case AnmeldungAktion::Abgelehnt:
            return "abgelehnt";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

AnmeldungenVorschau BerechneAnmeldungen(const CKVDoc& doc, const Tabelle& tabelle,
                                        const Zuordnung& zuordnung) {
    return Rechner(doc, zuordnung).Run(tabelle);
}

// Creates all sections before the groups and the groups before the shooters, since each step turns
// the previous step's preview indices into ids. Example: a group with neueSektion 0 gets the id
// returned for the first new section.
int WendeAnmeldungenAn(CKVDoc& doc, const AnmeldungenVorschau& vorschau) {
    std::vector<int> sektionIds;
    for (const _sektion& s : vorschau.neueSektionen) sektionIds.push_back(doc.AddSektion(s));
    std::vector<int> gruppeIds;
    for (const NeueGruppe& g : vorschau.neueGruppen) {
        _gruppe record = g.gruppe;
        if (g.neueSektion >= 0) record.sektion = sektionIds[static_cast<size_t>(g.neueSektion)];
        gruppeIds.push_back(doc.AddGruppe(std::move(record)));
    }
    // For a changed shooter both the new and the old section and group are collected, so the place
    // the shooter left is recounted as well.
    std::set<int> sektionen, gruppen;
    int count = 0;
    for (const AnmeldungZeile& z : vorschau.zeilen) {
        // Gleich and Abgelehnt rows write nothing.
        if (z.aktion != AnmeldungAktion::Neu && z.aktion != AnmeldungAktion::Aendern) continue;
        _schuetze s = z.schuetze;
        if (z.neueSektion >= 0) s.sektion = sektionIds[static_cast<size_t>(z.neueSektion)];
        if (z.neueGruppe >= 0) s.gruppe = gruppeIds[static_cast<size_t>(z.neueGruppe)];
        sektionen.insert(s.sektion);
        gruppen.insert(s.gruppe);
        if (z.aktion == AnmeldungAktion::Neu) {
            doc.AddSchuetze(std::move(s));
        } else if (_schuetze* alt = doc.FindSchuetze(s.id)) {
            sektionen.insert(alt->sektion);
            gruppen.insert(alt->gruppe);
            *alt = std::move(s);
        }
        ++count;
    }
    return NachImportNeuBerechnen(doc, count, sektionen, gruppen);
}

std::string AnmeldungenText(const AnmeldungenVorschau& vorschau) {
    std::string out;
    for (const AnmeldungZeile& z : vorschau.zeilen)
        out += VorschauZeile(Format("Zeile %d", z.zeile), AktionText(z.aktion), z.anzeigeName, "",
                             z.grund);
    return out + vorschau.Zusammenfassung() + "\n";
}

}  // namespace korvane
