#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/KVDoc.h"
#include "lists/RanglistenZeilen.h"

namespace korvane {

class Clock;

// What the rankings display shows and how fast it turns its pages.
struct AnzeigeEinstellungen {
    std::vector<NodeCode> listen;  // in the order shown
    int sekunden = 15;             // how long a page stays
};

// The six rankings, and a section's list after them when `sektionId` is above 0.
std::vector<NodeCode> AnzeigeListen(int listenBits, int sektionId);

// The rankings display without its window: the lists of the rankings computed from the
// document (which it only reads), shooters and groups without a result left out
// (NurMitResultat), cut into pages of as many rows as the window holds, turned
// one after the other, with the rows that are new or changed since the previous
// refresh marked for a while.
class AnzeigeForm {
public:
    // How long a new or changed row stays marked.
    static constexpr int64_t kMarkiertMs = 60'000;

    struct Zeile {
        std::vector<std::string> cells;  // UTF-8
        bool markiert = false;
    };
    struct Seite {
        std::string titel;  // the list, UTF-8
        std::string seite;  // "Seite 2 von 3", empty for a list of one page
        std::vector<ColumnSpec> columns;
        std::vector<Zeile> rows;  // empty: the list has no entries yet
    };

    AnzeigeForm(const Clock& clock, AnzeigeEinstellungen einstellungen);

    // Computes the lists anew when the document changed since the last refresh (or
    // `force`); true when it did. The page shown stays where it was.
    bool Refresh(const CKVDoc& doc, bool force = false);
    // The rows a page holds (at least 1); the page shown stays in its list.
    void SetRowsPerPage(int rows);
    int RowsPerPage() const { return rowsPerPage_; }

    // The page shown now.
    Seite Current() const;
    // Turns to the next page, after the last page of the last list back to the first.
    void NextPage();
    // Pages of all lists together.
    int PageCount() const;
    // The heading of the display: organising section and date of the event (UTF-8).
    const std::string& Titel() const { return titel_; }
    // "Noch 12 von 300 Resultaten ausstehend": the shooters without a result, whom the
    // rankings leave out until they have one; empty when none is missing (UTF-8).
    const std::string& Ausstehend() const { return ausstehend_; }
    const AnzeigeEinstellungen& Einstellungen() const { return einstellungen_; }

private:
    struct Liste {
        NodeCode code = 0;
        std::string titel;
        std::vector<ColumnSpec> columns;
        std::vector<ListRow> rows;
        std::vector<int64_t> markiertBis;  // per row: marked until this time (ms)
    };
    int PagesOf(const Liste& liste) const;
    int64_t NowMs() const;
    // What tells a changed document from the one last computed.
    struct Stand {
        const CKVDoc* doc = nullptr;
        uint64_t changeCount = 0;
        bool modified = false;
        size_t sektionen = 0, gruppen = 0, schuetzen = 0;
        std::string path;
        bool operator==(const Stand&) const = default;
    };

    const Clock& clock_;
    AnzeigeEinstellungen einstellungen_;
    std::vector<Liste> listen_;
    std::string titel_;
    std::string ausstehend_;
    bool computed_ = false;
    Stand stand_;
    int rowsPerPage_ = 20;
    size_t liste_ = 0;  // the list shown
    int seite_ = 0;     // its page shown
};

// The width of a text in pixels, as the window measures it in one of its fonts.
using TextMass = std::function<int(const std::string& utf8)>;

// How the display divides its `breite` pixels among a page's columns: numbers, ranks and
// short marks get the width of their widest text on the page (heading included, measured
// by `kopf`; cells by `zeile`) and `pad` on either side; the names share the rest by
// their list widths. Only when the fixed columns alone take more than nine tenths does
// every column share by its list width.
std::vector<int> AnzeigeSpaltenbreiten(const AnzeigeForm::Seite& seite, int breite, int pad,
                                       const TextMass& kopf, const TextMass& zeile);

}  // namespace korvane
