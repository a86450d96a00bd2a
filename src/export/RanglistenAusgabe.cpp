/*
 * Writes the rankings and statistics as aligned plain-text tables and the computed rankings as one
 * JSON object. Tabelle measures each column in characters over its title and cells, pads every
 * cell by the column's alignment and joins cells with two blanks; Ueberschrift puts a blank line
 * between consecutive tables. Ranking cells are converted from record text with RecordToUtf8
 * before they are measured. The JSON gives the sections' and groups' values from Rankings and
 * turns each order's positions into record ids through JsonListe.
 */
#include "export/RanglistenAusgabe.h"

#include <algorithm>
#include <vector>

#include "core/Text.h"
#include "lists/RanglistenZeilen.h"

namespace korvane {

namespace {

// Width of a UTF-8 text in characters.
size_t Breite(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes, so each character counts once
    // whatever its length.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Ausgerichtet(const std::string& text, size_t breite, ColumnAlign ausrichtung) {
    // A text wider than the column gets no padding and is not cut. Centred, a width of 7 and a
    // 2-character text give a gap of 5: 2 blanks before, 3 after.
    const size_t luecke = breite > Breite(text) ? breite - Breite(text) : 0;
    switch (ausrichtung) {
        case ColumnAlign::Right:
            return std::string(luecke, ' ') + text;
        case ColumnAlign::Center:
            return std::string(luecke / 2, ' ') + text + std::string(luecke - luecke / 2, ' ');
        case ColumnAlign::Left:
            break;
    }
    return text + std::string(luecke, ' ');
}

// A table with a header line, columns two blanks apart and no trailing blanks. Cells
// are UTF-8.
void Tabelle(std::string& out, const std::vector<ColumnSpec>& spalten,
             const std::vector<std::vector<std::string>>& zeilen) {
    std::vector<size_t> breiten;
    // A column is at least as wide as its title; cells beyond the column count are not measured.
    for (const ColumnSpec& s : spalten) breiten.push_back(Breite(s.title));
    for (const auto& zeile : zeilen)
        for (size_t c = 0; c < zeile.size() && c < breiten.size(); ++c)
            breiten[c] = std::max(breiten[c], Breite(zeile[c]));
    auto zeileAus = [&](auto zelle) {
        std::string line;
        for (size_t c = 0; c < spalten.size(); ++c) {
            if (c) line += "  ";
            line += Ausgerichtet(zelle(c), breiten[c], spalten[c].align);
        }
        // Removes the blanks that padding leaves at the end; a line of only blanks becomes empty,
        // since npos + 1 wraps to 0.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    };
    zeileAus([&](size_t c) { return spalten[c].title; });
    for (const auto& zeile : zeilen)
        zeileAus([&](size_t c) { return c < zeile.size() ? zeile[c] : std::string(); });
}

void Ueberschrift(std::string& out, const std::string& titel) {
    // A blank line comes before every heading but the first.
    if (!out.empty()) out += '\n';
    out += titel;
    out += '\n';
}

// One ranking as the list pane shows it, from the orders as they stand.
void Rangliste(std::string& out, const CKVDoc& doc, const Rankings& rankings, NodeCode code) {
    Ueberschrift(out, NodeTitle(code));
    std::vector<std::vector<std::string>> zeilen;
    for (const ListRow& row : RankingRows(code, doc, rankings)) {
        std::vector<std::string> zeile;
        zeile.reserve(row.cells.size());
        for (const std::string& cell : row.cells) zeile.push_back(RecordToUtf8(cell));
        zeilen.push_back(std::move(zeile));
    }
    Tabelle(out, ColumnsFor(code, doc), zeilen);
}

// The ids an order names; positions past the end of the list (an order computed before
// a delete) are left out.
template <typename Record>
void JsonListe(std::string& out, const std::vector<int>& order,
               const std::vector<std::unique_ptr<Record>>& list) {
    out += '[';
    bool first = true;
    for (int pos : order) {
        // Positions that resolve to no record are skipped without leaving a gap or a stray comma.
        const Record* r = RankedRecord(list, pos);
        if (!r) continue;
        if (!first) out += ", ";
        first = false;
        out += NumberCell(r->id);
    }
    out += ']';
}

void JsonZahlen(std::string& out, const std::array<int, Statistik::kKurse>& werte) {
    out += '[';
    for (size_t k = 0; k < werte.size(); ++k) {
        if (k) out += ", ";
        out += NumberCell(werte[k]);
    }
    out += ']';
}

}  // namespace

std::string RanglistenText(const CKVDoc& doc, const Rankings& rankings) {
    std::string out;
    for (NodeCode code : node::kRanglisten) Rangliste(out, doc, rankings, code);
    return out;
}

std::string RanglistenJson(const CKVDoc& doc, const Rankings& rankings) {
    std::string out = "{\"sections\": [";
    for (size_t i = 0; i < rankings.sektionen.size(); ++i) {
        const _sektion& s = rankings.sektionen[i];
        out += i ? ",\n  " : "\n  ";
        // resultat is written as a quoted string with three decimals, so 95.5 appears as "95.500".
        out += Format(
            "{\"id\": %d, \"kursbestand\": %d, \"wettkampf\": %d, \"zaehlresultate\": %d, "
            "\"wspoints\": %d, \"resultat\": \"%.3f\"}",
            s.id, s.kursbestand, s.wettkampf, s.zaehlresultate, s.wspoints, s.resultat);
    }
    out += "],\n \"groups\": [";
    for (size_t i = 0; i < rankings.gruppen.size(); ++i) {
        const _gruppe& g = rankings.gruppen[i];
        out += i ? ",\n  " : "\n  ";
        out += Format(
            "{\"id\": %d, \"punkte\": %d, \"hoechstresultat\": %d, \"zweitresultat\": %d, "
            "\"drittresultat\": %d, \"viertresultat\": %d, \"vollstaendig\": %s}",
            g.id, g.punkte, g.hoechstresultat, g.zweitresultat, g.drittresultat, g.viertresultat,
            g.vollstaendig ? "true" : "false");
    }
    const auto& schuetze = doc.Schuetzen();
    const auto& gruppe = doc.Gruppen();
    const auto& sektion = doc.Sektionen();
    const RankingOrders& o = rankings.orders;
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

    // The statistics are counted afresh from the document, not taken from Rankings.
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
    std::vector<ColumnSpec> spalten;
    // Width 0 here, since Tabelle derives the real widths from the texts.
    for (size_t c = 0; c < kStatistikSpalten.size(); ++c)
        spalten.push_back(
            {kStatistikSpalten[c], 0, c == 0 ? ColumnAlign::Left : ColumnAlign::Right});
    std::string out;
    // Participants first, then awards, each under its own heading.
    for (bool auszeichnungen : {false, true}) {
        Ueberschrift(out, auszeichnungen ? "Auszeichnungen" : "Teilnehmer");
        std::vector<std::vector<std::string>> zeilen;
        for (int row = 0; row < kStatistikZeilen; ++row) {
            StatistikZellen zellen = auszeichnungen ? AuszeichnungenZellen(statistik, row)
                                                    : TeilnehmerZellen(statistik, row);
            std::vector<std::string> zeile{StatistikZeilenText(row)};
            zeile.insert(zeile.end(), zellen.begin(), zellen.end());
            zeilen.push_back(std::move(zeile));
        }
        Tabelle(out, spalten, zeilen);
    }
    return out;
}

}  // namespace korvane
