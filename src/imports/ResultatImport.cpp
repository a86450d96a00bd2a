/*
 * Builds the result import's preview, either from a mapped list or from a day file's evaluation,
 * and then writes the chosen rows into the document. Both builders look each licence up in a
 * Lizenzen index over the document's shooters. Entscheide then sorts each row into new, same,
 * conflict or unknown, and Ordne moves the conflicts to the front. The preview is plain data that
 * the user confirms conflicts on. WendeResultateAn writes only the new rows and the confirmed
 * conflicts, looking each shooter up again by id. ResultateText and TagRegelnText render the same
 * data as text.
 */
#include "imports/ResultatImport.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "forms/SchuetzeRegeln.h"
#include "imports/ImportWerte.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// The shooters of the competition by licence (the first in list order).
class Lizenzen {
public:
    // Licence 0 is skipped. For a licence that repeats, emplace keeps the first index, so a later
    // shooter with the same licence is never found.
    explicit Lizenzen(const CKVDoc& doc) : doc_(doc) {
        for (size_t i = 0; i < doc.SchuetzeCount(); ++i)
            if (doc.SchuetzeAt(i).lizenz) pos_.emplace(doc.SchuetzeAt(i).lizenz, i);
    }
    const _schuetze* Find(int lizenz) const {
        const auto it = pos_.find(lizenz);
        // Returns nullptr when no shooter holds the licence; otherwise the shooter is fetched
        // through doc_ at lookup time.
        return it == pos_.end() ? nullptr : &doc_.SchuetzeAt(it->second);
    }

private:
    const CKVDoc& doc_;
    // Maps a licence to an index into the document's shooters.
    std::unordered_map<int, size_t> pos_;
};

// Fills the row's shooter, old values and action from the licence and new values.
void Entscheide(ResultatZeile& z, const _schuetze* s, std::optional<int> tiefschuss) {
    // Without a shooter only the action is set; schuetze stays 0 and the caller writes the reason.
    if (!s) {
        z.aktion = ResultatAktion::Unbekannt;
        return;
    }
    z.schuetze = s->id;
    z.anzeigeName = RecordToUtf8(Trim(s->name + " " + s->vorname));
    z.alt = s->punkte;
    z.altTiefschuss = s->tiefschuss;
    // An absent low shot keeps the shooter's own value. So the day file import, and a list without
    // that column, never change it, and only the points decide.
    z.neuTiefschuss = tiefschuss.value_or(s->tiefschuss);
    // Equality is tested first, so a shooter with 0 points who gets 0 again is Gleich, not Neu.
    // Examples: old 0 with low shot 0 and new 95 gives Neu; old 92 and new 95 gives Konflikt; old
    // 92 and new 92 with the same low shot gives Gleich.
    if (z.alt == z.neu && z.altTiefschuss == z.neuTiefschuss)
        z.aktion = ResultatAktion::Gleich;
    else if (z.alt == 0 && z.altTiefschuss == 0)
        z.aktion = ResultatAktion::Neu;
    else
        z.aktion = ResultatAktion::Konflikt;
}

// Conflicts first; the order of the source otherwise.
void Ordne(ResultateVorschau& v) {
    // stable_partition keeps the source order within the conflicts and within the other rows.
    std::stable_partition(v.zeilen.begin(), v.zeilen.end(), [](const ResultatZeile& z) {
        return z.aktion == ResultatAktion::Konflikt;
    });
}

}  // namespace

int ResultateVorschau::Anzahl(ResultatAktion aktion) const {
    return static_cast<int>(
        std::count_if(zeilen.begin(), zeilen.end(),
                      [aktion](const ResultatZeile& z) { return z.aktion == aktion; }));
}

// Sets the flag only on conflicts; rows of other actions are left as they are.
void ResultateVorschau::BestaetigeAlle() {
    for (ResultatZeile& z : zeilen)
        if (z.aktion == ResultatAktion::Konflikt) z.bestaetigt = true;
}

std::string ResultateVorschau::Zusammenfassung() const {
    if (zeilen.empty()) return "Die Quelle enthält keine Resultate.";
    const int konflikte = Anzahl(ResultatAktion::Konflikt);
    // Counted over every row, not just conflicts; BestaetigeAlle and the form set the flag only on
    // conflicts.
    const int bestaetigt = static_cast<int>(std::count_if(
        zeilen.begin(), zeilen.end(), [](const ResultatZeile& z) { return z.bestaetigt; }));
    // The singular is used only for exactly one conflict: 1 gives "Konflikt", while 0 or 2 give
    // "Konflikte".
    return Format(
        "%d neue Resultate, %d %s (%d bestätigt), %d gleich, %d ohne Schütze, %d "
        "abgelehnt",
        Anzahl(ResultatAktion::Neu), konflikte, konflikte == 1 ? "Konflikt" : "Konflikte",
        bestaetigt, Anzahl(ResultatAktion::Gleich), Anzahl(ResultatAktion::Unbekannt),
        Anzahl(ResultatAktion::Abgelehnt));
}

ResultateVorschau BerechneResultateAusListe(const CKVDoc& doc, const Tabelle& tabelle,
                                            const Zuordnung& zuordnung) {
    ResultateVorschau v;
    const Lizenzen lizenzen(doc);
    // Maps a licence to the row number of the first readable row that claimed it, so repeats can
    // be refused.
    std::unordered_map<int, int> seen;
    // An unmapped field, or a column past the row's end, reads as empty. The checks below turn
    // that into "keine Lizenz" or "kein Resultat".
    auto cell = [&zuordnung](const TabellenZeile& row, Feld f) -> std::string_view {
        const std::optional<size_t> c = zuordnung.SpalteVon(f);
        return c ? std::string_view(Zelle(row, *c)) : std::string_view();
    };
    // With a heading row, the first row is skipped. Messages name row.nummer, the source line, not
    // i.
    for (size_t i = zuordnung.kopfzeile ? 1 : 0; i < tabelle.zeilen.size(); ++i) {
        const TabellenZeile& row = tabelle.zeilen[i];
        ResultatZeile z;
        z.herkunft = Format("Zeile %d", row.nummer);
        // The source's name, already UTF-8 from the table. Entscheide replaces it with the
        // shooter's name when the licence is found.
        z.anzeigeName = std::string(
            Trim(std::string(cell(row, Feld::Name)) + " " + std::string(cell(row, Feld::Vorname))));
        // Moves z into the preview, so each path that calls it must continue at once.
        auto refuse = [&](std::string grund) {
            z.aktion = ResultatAktion::Abgelehnt;
            z.grund = std::move(grund);
            v.zeilen.push_back(std::move(z));
        };
        const std::string_view lizenzText = cell(row, Feld::Lizenz);
        const std::optional<int> lizenz = ImportZahl(lizenzText);
        // Licence 0 is refused like an unreadable one, since Lizenzen never indexes 0.
        if (!lizenz || *lizenz == 0) {
            refuse(lizenzText.empty() ? std::string("keine Lizenz")
                                      : "Lizenz " + Angefuehrt(lizenzText) + " ist keine Zahl");
            continue;
        }
        const std::string_view resultat = cell(row, Feld::Resultat);
        const std::optional<int> punkte = ImportZahl(resultat);
        if (!punkte) {
            refuse(resultat.empty() ? std::string("kein Resultat")
                                    : "Resultat " + Angefuehrt(resultat) + " ist keine ganze Zahl");
            continue;
        }
        // Checked only after the licence and result are readable, so a refused row never claims
        // its licence. The first readable row keeps it, and later rows name its row number, e.g.
        // "Lizenz 5012 steht schon in Zeile 4".
        const auto [it, fresh] = seen.emplace(*lizenz, row.nummer);
        if (!fresh) {
            refuse(Format("Lizenz %d steht schon in Zeile %d", *lizenz, it->second));
            continue;
        }
        // Left empty when no low-shot column is mapped, so the shooter's low shot stays unchanged.
        std::optional<int> tiefschuss;
        if (zuordnung.SpalteVon(Feld::Tiefschuss))
            tiefschuss = ParseIntText(TiefschussText(cell(row, Feld::Tiefschuss)));
        z.neu = *punkte;
        z.lizenz = *lizenz;
        Entscheide(z, lizenzen.Find(*lizenz), tiefschuss);
        if (z.aktion == ResultatAktion::Unbekannt)
            z.grund = Format("kein Schütze mit Lizenz %d", *lizenz);
        v.zeilen.push_back(std::move(z));
    }
    Ordne(v);
    return v;
}

ResultateVorschau BerechneResultateAusTag(const CKVDoc& doc, const TagAuswertung& tag,
                                          const std::map<int, int>& startnummern) {
    ResultateVorschau v;
    const Lizenzen lizenzen(doc);
    // One row per start number of the evaluation. This includes start numbers whose shots all fell
    // to non-counting rules, which have gezaehlt 0.
    for (const TagSchuetze& t : tag.schuetzen) {
        ResultatZeile z;
        z.herkunft = Format("Startnummer %d", t.startnummer);
        z.startnummer = t.startnummer;
        z.anzeigeName = t.name;
        z.neu = t.resultat;
        // A hand mapping wins over the start list's id number. A missing or unreadable id number
        // gives licence 0.
        const auto mapped = startnummern.find(t.startnummer);
        const std::optional<int> lizenz = mapped != startnummern.end()
                                              ? std::optional<int>(mapped->second)
                                              : ImportZahl(t.lizenz);
        z.lizenz = lizenz.value_or(0);
        // Licence 0 skips the lookup and ends as Unbekannt. The low shot is never passed, so it
        // always stays as entered.
        Entscheide(z, z.lizenz ? lizenzen.Find(z.lizenz) : nullptr, std::nullopt);
        if (z.aktion == ResultatAktion::Unbekannt)
            z.grund = lizenz && *lizenz ? Format("kein Schütze mit Lizenz %d", *lizenz)
                                        : std::string("Startnummer keinem Schützen zugeordnet");
        // Notes are joined to any reason with "; ", e.g. "kein Schütze mit Lizenz 5012; 2 Schüsse
        // von Hand korrigiert".
        if (t.korrigiert) {
            if (!z.grund.empty()) z.grund += "; ";
            z.grund += Format("%d %s von Hand korrigiert", t.korrigiert,
                              t.korrigiert == 1 ? "Schuss" : "Schüsse");
        }
        // Notes do not change the action. A row with no counting shot carries result 0 and can
        // still be Gleich, Neu or Konflikt.
        if (t.gezaehlt == 0) {
            if (!z.grund.empty()) z.grund += "; ";
            z.grund += "keine Wertungsschüsse";
        }
        v.zeilen.push_back(std::move(z));
    }
    Ordne(v);
    return v;
}

int WendeResultateAn(CKVDoc& doc, const ResultateVorschau& vorschau) {
    // Collects the sections and groups of the written shooters, so that NachImportNeuBerechnen
    // gets only those; its value is returned.
    std::set<int> sektionen, gruppen;
    int count = 0;
    for (const ResultatZeile& z : vorschau.zeilen) {
        // Only new results and confirmed conflicts are written. Gleich, Unbekannt, Abgelehnt and
        // unconfirmed conflicts are left alone.
        const bool write = z.aktion == ResultatAktion::Neu ||
                           (z.aktion == ResultatAktion::Konflikt && z.bestaetigt);
        if (!write) continue;
        // The shooter is looked up again by id in the writable document. One that is not found is
        // skipped and not counted.
        _schuetze* s = doc.FindSchuetze(z.schuetze);
        if (!s) continue;
        s->punkte = z.neu;
        s->tiefschuss = z.neuTiefschuss;
        sektionen.insert(s->sektion);
        gruppen.insert(s->gruppe);
        ++count;
    }
    return NachImportNeuBerechnen(doc, count, sektionen, gruppen);
}

const char* ResultatAktionText(ResultatAktion aktion) {
    switch (aktion) {
        case ResultatAktion::Konflikt:
            return "Konflikt";
        case ResultatAktion::Neu:
            return "neu";
        case ResultatAktion::Gleich:
            return "gleich";
        case ResultatAktion::Unbekannt:
            return "ohne Schütze";
        case ResultatAktion::Abgelehnt:
            return "abgelehnt";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::string ResultateText(const ResultateVorschau& vorschau) {
    std::string out;
    for (const ResultatZeile& z : vorschau.zeilen) {
        std::string aktion = ResultatAktionText(z.aktion);
        if (z.aktion == ResultatAktion::Konflikt)
            aktion += z.bestaetigt ? " (übernommen)" : " (nicht übernommen)";
        std::string werte;
        if (z.aktion != ResultatAktion::Abgelehnt) {
            // With a shooter the value reads old → new; without one, only the new value is shown.
            // The low shot appears only when it changes.
            werte = z.schuetze ? Format(": %d → %d", z.alt, z.neu) : Format(": %d", z.neu);
            if (z.schuetze && z.altTiefschuss != z.neuTiefschuss)
                werte += Format(", Tiefschuss %d → %d", z.altTiefschuss, z.neuTiefschuss);
        }
        out += VorschauZeile(z.herkunft, aktion, z.anzeigeName, werte, z.grund);
    }
    return out + vorschau.Zusammenfassung() + "\n";
}

std::string TagRegelnText(const TagAuswertung& tag) {
    std::string out = "Programme (Feuerart: Wertungsschüsse):";
    // Lists each fire kind with its match shots over every programme, not just the chosen one.
    for (const auto& [programm, shots] : tag.programme) out += Format(" %d: %d", programm, shots);
    out += "\nSchüsse nach Regel:\n";
    const std::vector<SchussRegel>& rules = SchussRegeln();
    // regelTreffer has one entry per rule, in SchussRegeln order, as WerteTagAus sizes it. The
    // padding lines "zählt" up with "zählt nicht".
    for (size_t i = 0; i < rules.size(); ++i)
        out += Format("  %s %s: %d\n", rules[i].zaehlt ? "zählt      " : "zählt nicht",
                      rules[i].text, tag.regelTreffer[i]);
    if (tag.unlesbar) out += Format("Unlesbare Zeilen: %d\n", tag.unlesbar);
    if (tag.korrekturenOhneSchuss)
        out += Format("Korrekturen ohne Zeile in der Tagesdatei (nicht gezählt): %d\n",
                      tag.korrekturenOhneSchuss);
    return out;
}

}  // namespace korvane
