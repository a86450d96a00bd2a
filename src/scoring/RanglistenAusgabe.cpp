/*
 * Renders the rankings kept in the document as aligned plain-text tables and as JSON.
 * RanglistenText writes six tables in a fixed order: sections, groups, youth groups, individuals,
 * youth individuals and leaders. Each table walks one of the position lists in doc.orders, fetches
 * the record at each position and turns it into string cells, which Tabelle pads into columns.
 * RanglistenJson writes every section's and group's stored figures in document order, then each
 * order as record ids, then statistics from CountStatistik. The orders and figures are read as
 * stored, so they must already be computed and stored back in the document.
 */
#include "scoring/RanglistenAusgabe.h"

#include <algorithm>
#include <vector>

#include "core/DateTime.h"
#include "core/Text.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

enum class Ausrichtung { Links, Rechts, Mitte };

struct Spalte {
    const char* titel;
    Ausrichtung ausrichtung;
};

// Width of a UTF-8 text in characters.
size_t Breite(const std::string& text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example,
    // "Zählresultate" is 14 bytes but counts as 13, because the two bytes of ä count once.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Ausgerichtet(const std::string& text, size_t breite, Ausrichtung ausrichtung) {
    // A text wider than the column gets no padding and is never cut. For centring, an odd gap puts
    // the extra blank on the right: a gap of 5 gives 2 blanks before the text and 3 after.
    const size_t luecke = breite > Breite(text) ? breite - Breite(text) : 0;
    switch (ausrichtung) {
        case Ausrichtung::Rechts:
            return std::string(luecke, ' ') + text;
        case Ausrichtung::Mitte:
            return std::string(luecke / 2, ' ') + text + std::string(luecke - luecke / 2, ' ');
        case Ausrichtung::Links:
            break;
    }
    return text + std::string(luecke, ' ');
}

// A table with a header line, columns two blanks apart and no trailing blanks.
void Tabelle(std::string& out, const std::vector<Spalte>& spalten,
             const std::vector<std::vector<std::string>>& zeilen) {
    // Each column starts at the width of its title and grows to its widest cell. Every row must
    // have one cell per column, because zeileAus asks each row for every column.
    std::vector<size_t> breiten;
    for (const Spalte& s : spalten) breiten.push_back(Breite(s.titel));
    for (const auto& zeile : zeilen)
        for (size_t c = 0; c < zeile.size(); ++c)
            breiten[c] = std::max(breiten[c], Breite(zeile[c]));
    // The header and the rows go through the same padding and trimming; they differ only in the
    // getter that supplies each cell.
    auto zeileAus = [&](auto zelle) {
        std::string line;
        for (size_t c = 0; c < spalten.size(); ++c) {
            if (c) line += "  ";
            line += Ausgerichtet(zelle(c), breiten[c], spalten[c].ausrichtung);
        }
        // Strips the padding of a left-aligned last column. A line made only of blanks gives npos
        // here, and npos + 1 wraps to 0, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    };
    zeileAus([&](size_t c) { return std::string(spalten[c].titel); });
    for (const auto& zeile : zeilen) zeileAus([&](size_t c) { return zeile[c]; });
}

// Rank is the position plus 1, so position 0 prints "1.". Tied entries still get different ranks.
std::string Rang(size_t pos) {
    return Format("%d.", static_cast<int>(pos) + 1);
}

std::string Zahl(int value) {
    return Format("%d", value);
}

std::string SektionName(const CKVDoc& doc, int sektionId) {
    const _sektion* s = doc.FindSektion(sektionId);
    return s ? Cp1252ToUtf8(s->name) : std::string();
}

std::string NameZelle(const _schuetze& s) {
    return Cp1252ToUtf8(s.name) + " " + Cp1252ToUtf8(s.vorname);
}

// Course 0 and any code other than 1..6, youth or leader get an empty cell.
std::string KursZelle(int kurs) {
    if (kurs >= 1 && kurs <= 6) return Format("Kurs %d", kurs);
    if (kurs == kKursJugend) return "U15";
    if (kurs == kKursLeiter) return "Leiter";
    return {};
}

void Ueberschrift(std::string& out, const char* titel) {
    // Puts a blank line between tables but none before the first one.
    if (!out.empty()) out += '\n';
    out += titel;
    out += '\n';
}

void Sektionsrangliste(std::string& out, const CKVDoc& doc) {
    Ueberschrift(out, "Sektionsrangliste");
    std::vector<std::vector<std::string>> zeilen;
    const auto& order = doc.orders.sektionen;
    for (size_t i = 0; i < order.size(); ++i) {
        const _sektion& s = doc.SektionAt(static_cast<size_t>(order[i]));
        // Sections without competitors are left out, but each rank still comes from the position
        // in the full order. A skipped section placed before ranked ones therefore leaves a gap in
        // the numbering.
        if (s.wettkampf <= 0) continue;
        zeilen.push_back({Rang(i), Cp1252ToUtf8(s.name), Zahl(s.kursbestand), Zahl(s.wettkampf),
                          Zahl(s.zaehlresultate), Format("%.3f", s.resultat)});
    }
    Tabelle(out,
            {{"Rang", Ausrichtung::Links},
             {"Sektion", Ausrichtung::Links},
             {"Kursbestand", Ausrichtung::Rechts},
             {"Teilnehmer", Ausrichtung::Rechts},
             {"Zählresultate", Ausrichtung::Rechts},
             {"Punkte", Ausrichtung::Rechts}},
            zeilen);
}

void Gruppenrangliste(std::string& out, const CKVDoc& doc, const char* titel,
                      const std::vector<int>& order) {
    Ueberschrift(out, titel);
    std::vector<std::vector<std::string>> zeilen;
    for (size_t i = 0; i < order.size(); ++i) {
        // A group whose section id is not found shows an empty section cell (see SektionName).
        const _gruppe& g = doc.GruppeAt(static_cast<size_t>(order[i]));
        zeilen.push_back({Rang(i), SektionName(doc, g.sektion), Cp1252ToUtf8(g.name),
                          Zahl(g.hoechstresultat), Zahl(g.punkte)});
    }
    Tabelle(out,
            {{"Rang", Ausrichtung::Links},
             {"Sektion", Ausrichtung::Links},
             {"Gruppenname", Ausrichtung::Links},
             {"Best.Res.", Ausrichtung::Rechts},
             {"Punkte", Ausrichtung::Rechts}},
            zeilen);
}

void Einzelrangliste(std::string& out, const CKVDoc& doc, const char* titel,
                     const std::vector<int>& order) {
    Ueberschrift(out, titel);
    std::vector<std::vector<std::string>> zeilen;
    for (size_t i = 0; i < order.size(); ++i) {
        const _schuetze& s = doc.SchuetzeAt(static_cast<size_t>(order[i]));
        // KA appears only when the course has a threshold in KranzLimite and the points reach it.
        // Course 0 and leaders never get it.
        zeilen.push_back({Rang(i), NameZelle(s), FormatDate(s.birthdate), KursZelle(s.kurs),
                          SektionName(doc, s.sektion), Zahl(s.punkte), Zahl(s.tiefschuss),
                          HasKranz(doc, s) ? "KA" : ""});
    }
    Tabelle(out,
            {{"Rang", Ausrichtung::Links},
             {"Name", Ausrichtung::Links},
             {"Geburtsdatum", Ausrichtung::Links},
             {"Kurs", Ausrichtung::Links},
             {"Sektion", Ausrichtung::Links},
             {"Punkte", Ausrichtung::Rechts},
             {"TS", Ausrichtung::Rechts},
             {"Auszeichnung", Ausrichtung::Mitte}},
            zeilen);
}

void Leiterrangliste(std::string& out, const CKVDoc& doc) {
    Ueberschrift(out, "Leiterrangliste");
    std::vector<std::vector<std::string>> zeilen;
    const auto& order = doc.orders.leiter;
    for (size_t i = 0; i < order.size(); ++i) {
        const _schuetze& s = doc.SchuetzeAt(static_cast<size_t>(order[i]));
        zeilen.push_back({Rang(i), NameZelle(s), FormatDate(s.birthdate),
                          SektionName(doc, s.sektion), Zahl(s.punkte)});
    }
    Tabelle(out,
            {{"Rang", Ausrichtung::Links},
             {"Name", Ausrichtung::Links},
             {"Geburtsdatum", Ausrichtung::Links},
             {"Sektion", Ausrichtung::Links},
             {"Punkte", Ausrichtung::Rechts}},
            zeilen);
}

// Turns each position into its record's id through the callback, so the JSON never exposes list
// positions.
template <typename Id>
void JsonListe(std::string& out, const std::vector<int>& order, Id id) {
    out += '[';
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) out += ", ";
        out += Zahl(id(static_cast<size_t>(order[i])));
    }
    out += ']';
}

// Writes one number per course column of the statistics, in array order.
void JsonZahlen(std::string& out, const std::array<int, Statistik::kKurse>& werte) {
    out += '[';
    for (size_t k = 0; k < werte.size(); ++k) {
        if (k) out += ", ";
        out += Zahl(werte[k]);
    }
    out += ']';
}

}  // namespace

std::string RanglistenText(const CKVDoc& doc) {
    std::string out;
    Sektionsrangliste(out, doc);
    Gruppenrangliste(out, doc, "Gruppenrangliste", doc.orders.gruppen);
    Gruppenrangliste(out, doc, "Gruppenrangliste Jugendliche", doc.orders.gruppenJugend);
    Einzelrangliste(out, doc, "Einzelrangliste", doc.orders.einzel);
    Einzelrangliste(out, doc, "Einzelrangliste Jugendliche", doc.orders.einzelJugend);
    Leiterrangliste(out, doc);
    return out;
}

std::string RanglistenJson(const CKVDoc& doc) {
    // The JSON is built by hand. It contains only numbers and fixed strings, so no escaping is
    // needed. The result is written as a quoted string with three decimals, which keeps the
    // rounded figure exactly as printed.
    std::string out = "{\"sections\": [";
    for (size_t i = 0; i < doc.SektionCount(); ++i) {
        const _sektion& s = doc.SektionAt(i);
        // The first entry gets only a newline and indent; each later entry is preceded by a comma.
        out += i ? ",\n  " : "\n  ";
        out += Format(
            "{\"id\": %d, \"kursbestand\": %d, \"wettkampf\": %d, \"zaehlresultate\": %d, "
            "\"wspoints\": %d, \"resultat\": \"%.3f\"}",
            s.id, s.kursbestand, s.wettkampf, s.zaehlresultate, s.wspoints, s.resultat);
    }
    out += "],\n \"groups\": [";
    for (size_t i = 0; i < doc.GruppeCount(); ++i) {
        const _gruppe& g = doc.GruppeAt(i);
        out += i ? ",\n  " : "\n  ";
        out += Format(
            "{\"id\": %d, \"punkte\": %d, \"hoechstresultat\": %d, \"zweitresultat\": %d, "
            "\"drittresultat\": %d, \"viertresultat\": %d, \"vollstaendig\": %s}",
            g.id, g.punkte, g.hoechstresultat, g.zweitresultat, g.drittresultat, g.viertresultat,
            g.vollstaendig ? "true" : "false");
    }
    auto schuetze = [&](size_t pos) { return doc.SchuetzeAt(pos).id; };
    auto gruppe = [&](size_t pos) { return doc.GruppeAt(pos).id; };
    auto sektion = [&](size_t pos) { return doc.SektionAt(pos).id; };
    const RankingOrders& o = doc.orders;
    out += "],\n \"orders\": {\"einzel\": ";
    JsonListe(out, o.einzel, schuetze);
    out += ", \"einzel_jugend\": ";
    JsonListe(out, o.einzelJugend, schuetze);
    out += ", \"gruppen\": ";
    JsonListe(out, o.gruppen, gruppe);
    out += ", \"gruppen_jugend\": ";
    JsonListe(out, o.gruppenJugend, gruppe);
    out += ", \"sektionen\": ";
    JsonListe(out, o.sektionen, sektion);
    out += ", \"leiter\": ";
    JsonListe(out, o.leiter, schuetze);

    // The statistics are counted fresh from the document at export time, unlike the rankings,
    // which are read as stored.
    const Statistik st = CountStatistik(doc);
    out += "},\n \"statistics\": {\"n\": ";
    JsonZahlen(out, st.n);
    out += ", \"f\": ";
    JsonZahlen(out, st.f);
    out += ", \"a\": ";
    JsonZahlen(out, st.a);
    out += ", \"af\": ";
    JsonZahlen(out, st.af);
    out += "}}\n";
    return out;
}

std::string StatistikText(const Statistik& statistik) {
    std::vector<Spalte> spalten;
    // The first column holds the row labels and is left-aligned; every number column is
    // right-aligned.
    for (size_t c = 0; c < kStatistikSpalten.size(); ++c)
        spalten.push_back(
            {kStatistikSpalten[c], c == 0 ? Ausrichtung::Links : Ausrichtung::Rechts});
    std::string out;
    // Two passes over the same rows and columns: participants first, then awards, each under its
    // own heading.
    for (bool auszeichnungen : {false, true}) {
        Ueberschrift(out, auszeichnungen ? "Auszeichnungen" : "Teilnehmer");
        std::vector<std::vector<std::string>> zeilen;
        for (int row = 0; row < kStatistikZeilen; ++row) {
            StatistikZellen zellen = auszeichnungen ? AuszeichnungenZellen(statistik, row)
                                                    : TeilnehmerZellen(statistik, row);
            // Each row starts with its label, followed by the cells for that row.
            std::vector<std::string> zeile{StatistikZeilenText(row)};
            zeile.insert(zeile.end(), zellen.begin(), zellen.end());
            zeilen.push_back(std::move(zeile));
        }
        Tabelle(out, spalten, zeilen);
    }
    return out;
}

}  // namespace korvane
