#pragma once

#include <vector>

#include "core/KVDoc.h"
#include "lists/RanglistenZeilen.h"
#include "printing/PageCanvas.h"
#include "printing/PrintLayouts.h"

namespace korvane {

// The choices of the print selection dialog.
namespace auswahl {
enum : int {
    kKomplett = 1,
    kSektionsrangliste = 2,
    kGruppenEinfach = 3,
    kEinzel = 4,
    kSektionenEinzel = 5,
    kEinzelSektion = 6,
    kLeiter = 7,
    kGruppenErweitert = 8,
    kJugendGruppenEinfach = 9,
    kJugendGruppenErweitert = 10,
    kJugendEinzel = 11,
};
inline constexpr int kErste = kKomplett;
inline constexpr int kLetzte = kJugendEinzel;
}  // namespace auswahl

// The radio button text of a selection code (UTF-8, the first with "\r\n").
const char* AuswahlText(int code);

enum class PrintLayout {
    Leer,
    Sektionen,
    Sektionsrangliste,
    Gruppen,
    Einzel,
    Sektionsblatt,
    Leiter
};

// One page of a job: the layout with its arguments and the page of its list.
struct PrintPage {
    PrintLayout layout = PrintLayout::Leer;
    bool extended = false;  // groups
    bool jugend = false;    // groups, individuals
    int sektionId = 0;      // section sheet
    PageContext context;
    bool operator==(const PrintPage&) const = default;
};

// Page counts of the single lists (n: entries of the list's order). The complete list
// counts its lists by rounding down and adding one (Komplett...), which gives a page
// without rows where the single-list rule gives none.
int GruppenEinfachSeiten(size_t n);
int GruppenErweitertSeiten(size_t n);
int JugendGruppenErweitertSeiten(size_t n);
int EinzelSeiten(size_t n);
int JugendEinzelSeiten(size_t n);
int LeiterSeiten(size_t n);
int LeiterSeitenAnsicht(size_t n);  // printing the shown list counts leaders from 45
int KomplettGruppenSeiten(size_t n);
int KomplettEinzelSeiten(size_t n);
int KomplettLeiterSeiten(size_t n);

// The pages of a print selection (codes 1..11; another code gives none). `sektionId` is
// the section of code 6.
std::vector<PrintPage> SelectionPages(const CKVDoc& doc, int code, int sektionId);
// The pages of printing what the list pane shows for a tree node; none for the group
// and shooter entry lists.
std::vector<PrintPage> NodePages(const CKVDoc& doc, NodeCode node);

// Draws the pages: each is the page header, the layout and the end of the page. Lines
// that would fall below the canvas's printable bottom go on a further page.
void PrintPages(CKVDoc& doc, const std::vector<PrintPage>& pages, PageCanvas& canvas);

// The sheets of paper PrintPages gives on a device with that printable bottom (0: none).
int CountSheets(CKVDoc& doc, const std::vector<PrintPage>& pages, int printableBottom);

}  // namespace korvane
