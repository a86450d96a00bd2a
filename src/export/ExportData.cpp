/*
 * Gathers everything an export writes into one ExportData: the event header, the six rankings, the
 * participants list and the two statistics tables, each as UTF-8 cell texts. Every record text
 * passes through ExportCellText, and ranking rows then pass through ExportColumns, which turns
 * birth-date columns into a year and empties a low shot that is not positive. CellNumber and
 * CellDateOf read typed values back from such texts, both built on the whole-text parser Parse.
 * ListKey and ListOfKey translate between ranking codes and their keys through one shared table.
 */
#include "export/ExportData.h"

#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "lists/Ausstehend.h"
#include "lists/Teilnehmerliste.h"
#include "scoring/Statistik.h"

namespace korvane {

namespace {

// Pairs a ranking's node code with its key; ListKey and ListOfKey both scan kListNames in order.
struct ListName {
    NodeCode code;
    const char* key;
};
constexpr ListName kListNames[] = {
    {node::kSektionsrangliste, "sektionen"},           {node::kGruppenrangliste, "gruppen"},
    {node::kGruppenranglisteJugend, "gruppen_jugend"}, {node::kEinzelrangliste, "einzel"},
    {node::kEinzelranglisteJugend, "einzel_jugend"},   {node::kLeiterrangliste, "leiter"}};

// Builds one statistics table whose first column holds the row labels from StatistikZeilenText and
// whose other columns come from zellen, so one layout serves both participants and awards.
ExportTable StatistikTable(const char* title, const Statistik& stat,
                           StatistikZellen (*zellen)(const Statistik&, int)) {
    ExportTable t;
    t.title = title;
    t.key = "statistik";
    for (size_t c = 0; c < kStatistikSpalten.size(); ++c) {
        // Columns 2, 4 and 6 hold shares and are typed Percent, so writers can read them through
        // CellNumber; the other columns after the label column are counts.
        const bool share = c == 2 || c == 4 || c == 6;
        t.columns.push_back(
            {kStatistikSpalten[c], 60, c == 0 ? ColumnAlign::Left : ColumnAlign::Right,
             c == 0 ? CellKind::Text : (share ? CellKind::Percent : CellKind::Number)});
    }
    for (int row = 0; row < kStatistikZeilen; ++row) {
        std::vector<std::string> cells{StatistikZeilenText(row)};
        // A row is the label plus whatever zellen returns; its length is not checked against the
        // columns.
        for (const std::string& cell : zellen(stat, row)) cells.push_back(cell);
        t.rows.push_back(std::move(cells));
    }
    return t;
}

// The exports show what the printed lists show of a shooter: the year of birth, not the
// date (the lists of minors go to the public), and no low shot where there is none.
struct ExportColumns {
    // Indexes of the columns that were Date columns; Apply rewrites their cells to a year.
    std::vector<size_t> jahrgang;
    // SIZE_MAX means no column titled "TS", which Apply's bound check then skips.
    size_t tiefschuss = SIZE_MAX;

    // Renames and retypes the Date columns in place, so it works on the table's own column list;
    // the stored indexes hold only while no column is inserted before them.
    explicit ExportColumns(std::vector<ColumnSpec>& columns) {
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].kind == CellKind::Date) {
                columns[c].title = kJahrgangTitel;
                columns[c].kind = CellKind::Number;
                jahrgang.push_back(c);
            }
            if (columns[c].title == "TS") tiefschuss = c;
        }
    }

    void Apply(std::vector<std::string>& cells) const {
        for (size_t c : jahrgang) {
            if (c >= cells.size()) continue;
            // "05.06.2010" becomes "2010"; a cell that does not read as dd.mm.yyyy, an empty one
            // included, becomes empty.
            const std::optional<CellDate> d = CellDateOf(cells[c]);
            cells[c] = d ? NumberCell(d->year) : std::string();
        }
        if (tiefschuss < cells.size()) {
            const std::optional<double> v = CellNumber(CellKind::Number, cells[tiefschuss]);
            // "0", a negative number and any non-integer text such as "-" are cleared; "3" stays.
            if (!v || *v <= 0) cells[tiefschuss].clear();
        }
    }
};

bool AllDigits(std::string_view t) {
    // An empty text is not all digits, so an empty date part is rejected.
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

template <typename T>
std::optional<T> Parse(std::string_view t) {
    T value{};
    // from_chars takes no leading '+' or blanks, and requiring end to reach the text's end rejects
    // trailing characters: "12a" gives nothing rather than 12.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string ListKey(NodeCode code) {
    for (const ListName& n : kListNames)
        if (n.code == code) return n.key;
    // A code not in kListNames gives an empty key.
    return {};
}

std::optional<NodeCode> ListOfKey(std::string_view key) {
    for (const ListName& n : kListNames)
        if (key == n.key) return n.code;
    return std::nullopt;
}

std::string ExportCellText(std::string_view record) {
    std::string utf8 = RecordToUtf8(record);
    bool control = false;
    // A cheap first scan: a text without control characters is returned without a second pass. A
    // lead byte 0xC2 followed by a byte below 0xA0 is how U+0080 to U+009F are encoded.
    for (size_t i = 0; i < utf8.size() && !control; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        control =
            (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F ||
            (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0);
    }
    if (!control) return utf8;
    std::string out;
    out.reserve(utf8.size() + 8);
    // Only when a control character was found is the text decoded code point by code point; C0
    // controls other than tab, line feed and carriage return, DEL and the C1 range become U+FFFD.
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextUtf8(utf8, i);
        const bool c0 = cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r';
        AppendUtf8(out, c0 || (cp >= 0x7F && cp < 0xA0) ? U'\uFFFD' : cp);
    }
    return out;
}

ExportData CollectExportData(const CKVDoc& doc, const Rankings& rankings, ExportUmfang umfang) {
    ExportData data;
    data.district = "Bezirksschützenverband " + DistrictNameByCode(doc.county);
    data.event = Format("Korvane %d", doc.jahr);
    data.organiser = ExportCellText(doc.verein);
    data.date = ExportCellText(doc.datum);
    data.title = "Ranglisten " + data.event + " – " + data.district;
    data.header = {data.district, data.event, "Durchführende Sektion: " + data.organiser,
                   data.date};
    // Built once per call and looked up by group id for both group rankings.
    const std::unordered_map<int, std::string> members = GruppenMitgliederCells(doc);
    for (NodeCode code : node::kRanglisten) {
        ExportTable t;
        t.title = NodeTitle(code);
        t.key = ListKey(code);
        t.columns = ColumnsFor(code, doc);
        // Taken before the Mitglieder column is appended, so its indexes refer only to the
        // ranking's own columns.
        const ExportColumns shown(t.columns);
        const bool gruppen =
            code == node::kGruppenrangliste || code == node::kGruppenranglisteJugend;
        if (gruppen) t.columns.push_back({"Mitglieder", 300, ColumnAlign::Left});
        std::vector<ListRow> rows = RankingRows(code, doc, rankings);
        // NurMitResultat leaves out entries without a result; Alle keeps every row.
        if (umfang == ExportUmfang::NurMitResultat)
            rows = NurMitResultat(code, std::move(rows), doc, rankings);
        for (ListRow& row : rows) {
            // Cells are converted before Apply so that it reads dates and low shots as UTF-8 text.
            for (std::string& cell : row.cells) cell = ExportCellText(cell);
            shown.Apply(row.cells);
            if (gruppen) {
                auto it = members.find(row.id);
                // A group with no entry in members gets an empty cell, keeping the row as wide as
                // the header.
                row.cells.push_back(it == members.end() ? std::string()
                                                        : ExportCellText(it->second));
            }
            t.rows.push_back(std::move(row.cells));
        }
        data.rankings.push_back(std::move(t));
    }
    data.teilnehmerliste.title = "Teilnehmerliste";
    data.teilnehmerliste.key = kTeilnehmerlisteKey;
    data.teilnehmerliste.columns = TeilnehmerlisteColumns();
    for (ListRow& row : TeilnehmerlisteRows(doc)) {
        for (std::string& cell : row.cells) cell = ExportCellText(cell);
        data.teilnehmerliste.rows.push_back(std::move(row.cells));
    }
    const Statistik stat = CountStatistik(doc);
    data.teilnehmer = StatistikTable("Teilnehmer", stat, TeilnehmerZellen);
    data.auszeichnungen = StatistikTable("Auszeichnungen", stat, AuszeichnungenZellen);
    return data;
}

std::optional<double> CellNumber(CellKind kind, std::string_view text) {
    switch (kind) {
        case CellKind::Number:
            // Only a whole integer reads: "-3" gives -3.0, while "3.5" and "+3" give nothing.
            if (auto v = Parse<long long>(text)) return static_cast<double>(*v);
            return std::nullopt;
        case CellKind::Rank:
            // A rank is digits and a final dot: "12." gives 12; "12", "." and "-1." give nothing.
            if (text.size() < 2 || text.back() != '.') return std::nullopt;
            text.remove_suffix(1);
            if (!AllDigits(text)) return std::nullopt;
            if (auto v = Parse<long long>(text)) return static_cast<double>(*v);
            return std::nullopt;
        case CellKind::Result:
            // Excluding a leading '+' and the letters e, E, n and N keeps exponents, "inf" and
            // "nan" out, so only plain decimals such as "95.5" or "-1.25" read as results.
            if (text.empty() || text.front() == '+' || text.find_first_of("eEnN") != text.npos)
                return std::nullopt;
            return Parse<double>(text);
        case CellKind::Percent: {
            // A share needs at least one character before the closing " %": "12.50 %" gives 12.50
            // / 100 = 0.125.
            if (text.size() < 3 || text.substr(text.size() - 2) != " %") return std::nullopt;
            text.remove_suffix(2);
            if (text.find_first_of("eEnN") != text.npos) return std::nullopt;
            if (auto v = Parse<double>(text)) return *v / 100.0;
            return std::nullopt;
        }
        case CellKind::Text:
        case CellKind::Date:
            break;
    }
    return std::nullopt;
}

std::optional<CellDate> CellDateOf(std::string_view text) {
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    if (!AllDigits(text.substr(0, 2)) || !AllDigits(text.substr(3, 2)) ||
        !AllDigits(text.substr(6, 4)))
        return std::nullopt;
    // The dereferences always find a value, since each part was checked to be all digits first.
    CellDate d{*Parse<int>(text.substr(6, 4)), *Parse<int>(text.substr(3, 2)),
               *Parse<int>(text.substr(0, 2))};
    // The day is checked only against 1 to 31, independent of the month.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
    return d;
}

size_t TextWidth(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace korvane
