/*
 * Builds the rankings display from a document. Refresh takes a snapshot of the document's state.
 * When that snapshot has changed, it recomputes each chosen list's rows in UTF-8. It carries each
 * row's mark time over from the previous refresh by record id, and sets a fresh mark for rows that
 * are new or changed. Current slices the shown list into a page of rowsPerPage_ rows and flags the
 * rows whose mark time is still ahead. NextPage cycles through the pages and lists.
 * AnzeigeSpaltenbreiten divides a window's width among a page's columns.
 */
#include "forms/AnzeigeForm.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Text.h"
#include "lists/Ausstehend.h"
#include "scoring/Ranglisten.h"

namespace korvane {

// Bit i of listenBits picks the i-th entry of node::kRanglisten: 0b101 picks the first and third.
// A section node follows when sektionId is above 0.
std::vector<NodeCode> AnzeigeListen(int listenBits, int sektionId) {
    std::vector<NodeCode> listen;
    int bit = 0;
    for (NodeCode code : node::kRanglisten)
        if (listenBits & (1 << bit++)) listen.push_back(code);
    if (sektionId > 0) listen.push_back(SektionNode(sektionId));
    return listen;
}

// Fixed columns get their widest measured text plus padding, and flexible ones (left-aligned text)
// share the rest by weight. With breite 1000, fixed columns totalling 300 and two flexible columns
// of width 2 and 3, these get 700*2/5 = 280 and 700*3/5 = 420.
std::vector<int> AnzeigeSpaltenbreiten(const AnzeigeForm::Seite& seite, int breite, int pad,
                                       const TextMass& kopf, const TextMass& zeile) {
    const std::vector<ColumnSpec>& columns = seite.columns;
    auto flexible = [](const ColumnSpec& c) {
        return c.kind == CellKind::Text && c.align == ColumnAlign::Left;
    };
    std::vector<int> widths(columns.size(), 0);
    int fest = 0;
    int gewicht = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (flexible(columns[c])) {
            gewicht += std::max(1, columns[c].width);
            continue;
        }
        int need = kopf(columns[c].title);
        for (const AnzeigeForm::Zeile& z : seite.rows)
            if (c < z.cells.size()) need = std::max(need, zeile(z.cells[c]));
        widths[c] = need + 2 * pad + 2;  // a measure may round down by a pixel
        fest += widths[c];
    }
    // With breite 1000 the limit is 900. Above it, every column, fixed ones included, is
    // reweighted over the whole width.
    const bool eng = fest > breite * 9 / 10;
    if (eng) {
        gewicht = 0;
        for (const ColumnSpec& c : columns) gewicht += std::max(1, c.width);
    }
    const int rest = eng ? breite : breite - fest;
    for (size_t c = 0; c < columns.size(); ++c)
        if (eng || flexible(columns[c]))
            widths[c] = gewicht ? rest * std::max(1, columns[c].width) / gewicht : 0;
    return widths;
}

AnzeigeForm::AnzeigeForm(const Clock& clock, AnzeigeEinstellungen einstellungen)
    : clock_(clock), einstellungen_(std::move(einstellungen)) {}

int64_t AnzeigeForm::NowMs() const {
    return static_cast<int64_t>(clock_.TickMs());
}

bool AnzeigeForm::Refresh(const CKVDoc& doc, bool force) {
    const Stand stand{&doc,
                      doc.ChangeCount(),
                      doc.IsModified(),
                      doc.SektionCount(),
                      doc.GruppeCount(),
                      doc.SchuetzeCount(),
                      doc.FilePath()};
    // An unchanged snapshot without force keeps the lists, the marks and the page as they are.
    if (computed_ && !force && stand == stand_) return false;
    // Another document (a file opened) starts without marks.
    const bool markieren = computed_ && stand.doc == stand_.doc && stand.path == stand_.path;
    stand_ = stand;

    // The rankings are computed once and serve every list.
    const Rankings rankings = ComputeRankings(doc);

    const int64_t now = NowMs();
    std::vector<Liste> neu;
    for (NodeCode code : einstellungen_.listen) {
        Liste l;
        l.code = code;
        if (const std::optional<int> sektion = SektionOfNode(code)) {
            const _sektion* s = doc.FindSektion(*sektion);
            if (!s) continue;  // deleted since it was chosen
            l.titel = "Sektion " + RecordToUtf8(s->name);
        } else {
            l.titel = NodeTitle(code);
        }
        // Cells are converted to UTF-8 here so that they compare like for like with the previous
        // refresh's rows, which were stored the same way.
        l.rows = NurMitResultat(code, RankingRows(code, doc, rankings), doc, rankings);
        l.columns = ColumnsFor(code, doc);
        for (ListRow& row : l.rows)
            for (std::string& cell : row.cells) cell = RecordToUtf8(cell);

        // A row is new or changed when the previous refresh had no row of that record
        // or had other cells; a mark runs on until its time is up.
        std::map<int, const ListRow*> vorher;
        const Liste* alt = nullptr;
        // Should a code appear twice among the old lists, the last one matching is taken.
        for (const Liste& a : listen_)
            if (a.code == code) alt = &a;
        if (alt)
            for (const ListRow& r : alt->rows) vorher[r.id] = &r;
        l.markiertBis.assign(l.rows.size(), 0);
        for (size_t i = 0; i < l.rows.size(); ++i) {
            const ListRow& r = l.rows[i];
            const auto it = vorher.find(r.id);
            if (alt && it != vorher.end()) {
                // The pointer difference gives the row's index in the old list, so its mark time
                // carries over. A time already past simply stays unmarked.
                const size_t altPos = static_cast<size_t>(it->second - alt->rows.data());
                l.markiertBis[i] = alt->markiertBis[altPos];
            }
            // Only the cells that describe the record: the rank moves with every
            // shooter entered above.
            auto ohneRang = [&l](const ListRow& x) {
                std::vector<std::string> cells;
                for (size_t c = 0; c < x.cells.size(); ++c)
                    if (c >= l.columns.size() || l.columns[c].kind != CellKind::Rank)
                        cells.push_back(x.cells[c]);
                return cells;
            };
            // Without markieren (first refresh or another file), no new mark is set.
            if (markieren && (it == vorher.end() || ohneRang(*it->second) != ohneRang(r)))
                l.markiertBis[i] = now + kMarkiertMs;
        }
        neu.push_back(std::move(l));
    }
    // The page shown stays with its list.
    const NodeCode shown = liste_ < listen_.size() ? listen_[liste_].code : 0;
    listen_ = std::move(neu);
    liste_ = 0;
    for (size_t i = 0; i < listen_.size(); ++i)
        if (listen_[i].code == shown) liste_ = i;
    // seite_ is clamped to the new page count: 45 rows at 20 per page give 3 pages, so a page
    // index of 4 becomes 2.
    if (!listen_.empty()) seite_ = std::min(seite_, PagesOf(listen_[liste_]) - 1);

    titel_ = RecordToUtf8(doc.verein);
    if (!doc.datum.empty()) titel_ += (titel_.empty() ? "" : ", ") + RecordToUtf8(doc.datum);
    ausstehend_ = AusstehendZeile(doc);
    computed_ = true;
    return true;
}

void AnzeigeForm::SetRowsPerPage(int rows) {
    rowsPerPage_ = std::max(1, rows);
    if (!listen_.empty()) seite_ = std::min(seite_, PagesOf(listen_[liste_]) - 1);
}

int AnzeigeForm::PagesOf(const Liste& liste) const {
    const int rows = static_cast<int>(liste.rows.size());
    // Ceiling division: 41 rows at 20 per page give 3 pages. An empty list still counts as one
    // page.
    return std::max(1, (rows + rowsPerPage_ - 1) / rowsPerPage_);
}

int AnzeigeForm::PageCount() const {
    int n = 0;
    for (const Liste& l : listen_) n += PagesOf(l);
    return n;
}

void AnzeigeForm::NextPage() {
    if (listen_.empty()) return;
    // Past a list's last page, the next list starts at page 0, and after the last list the first
    // one follows.
    if (++seite_ < PagesOf(listen_[liste_])) return;
    seite_ = 0;
    liste_ = (liste_ + 1) % listen_.size();
}

AnzeigeForm::Seite AnzeigeForm::Current() const {
    Seite s;
    if (listen_.empty()) return s;
    const Liste& l = listen_[liste_];
    s.titel = l.titel;
    s.columns = l.columns;
    const int pages = PagesOf(l);
    if (pages > 1) s.seite = Format("Seite %d von %d", seite_ + 1, pages);
    const int64_t now = NowMs();
    // The page's first row index: page index 2 at 20 per page shows rows 40 to 59.
    const size_t first = static_cast<size_t>(seite_) * static_cast<size_t>(rowsPerPage_);
    for (size_t i = first; i < l.rows.size() && i < first + static_cast<size_t>(rowsPerPage_); ++i)
        s.rows.push_back({l.rows[i].cells, l.markiertBis[i] > now});
    return s;
}

}  // namespace korvane
