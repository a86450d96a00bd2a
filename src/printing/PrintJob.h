#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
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
    kAuszeichnungen = 12,
};
inline constexpr int kErste = kKomplett;
inline constexpr int kLetzte = kAuszeichnungen;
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
    Leiter,
    Auszeichnungen
};

// The page of a list being printed: its number from 1 and the list's page count.
struct PageContext {
    int page = 1;
    int total = 1;
    bool operator==(const PageContext&) const = default;
};

// One page of a job: the layout with its arguments and the page of its list.
struct PrintPage {
    PrintLayout layout = PrintLayout::Leer;
    bool extended = false;  // groups
    bool jugend = false;    // groups, individuals
    int sektionId = 0;      // section sheet
    bool hinweis = false;   // section ranking: name the sections left without a sheet
    PageContext context;
    bool operator==(const PrintPage&) const = default;
};

// Page counts of the lists (n: entries of the list's order): the sheets that carry rows
// when each holds what its capacity says (SheetPlan), the youth lists' as the others'.
int GruppenEinfachSeiten(size_t n);
int GruppenErweitertSeiten(size_t n);
int JugendGruppenErweitertSeiten(size_t n);
int EinzelSeiten(size_t n);
int LeiterSeiten(size_t n);

// The pages of a print selection (codes 1..12; another code gives none). `sektionId` is
// the section of code 6.
std::vector<PrintPage> SelectionPages(const CKVDoc& doc, const Rankings& rankings, int code,
                                      int sektionId);
// The pages of printing what the list pane shows for a tree node; none for the group
// and shooter entry lists. The rankings are those the lists show, computed for the job,
// so a printed node never shows an order older than the document.
std::vector<PrintPage> NodePages(const CKVDoc& doc, const Rankings& rankings, NodeCode node);

// The sections in the order the print selection offers them: by name as German sorts
// (case and accents second, "Zeta" after "beta", "Ä" with "A"), then in document order.
std::vector<const _sektion*> SektionenNachName(const CKVDoc& doc);

// The sections whose sheet would carry no row (none of their shooters is in the individual
// ranking), in document order: selection 5 and the per-club files leave them out.
std::vector<const _sektion*> SektionenOhneSchuetzen(const CKVDoc& doc, const Rankings& rankings);

// Draws the pages list by list from the document and its rankings: each sheet is the page header
// (with the sheet's number of its list and, when given, the print time) and the layout's rows that
// fit the canvas's printable area; a list whose rows do not fit as its pages assume continues on
// further full sheets under its title with "(Fortsetzung)" and its headings.
void PrintPages(const CKVDoc& doc, const Rankings& rankings, const std::vector<PrintPage>& pages,
                PageCanvas& canvas, const std::optional<DateTime>& stand = std::nullopt);

// The job as a drawing that a device's owner (a printer, the preview, a PDF) runs on its
// canvas: PrintPages of the pages with the print time `stand`. The drawing refers to the
// document, the rankings and the pages, which must outlive it.
std::function<void(PageCanvas&)> JobDrawing(const CKVDoc& doc, const Rankings& rankings,
                                            const std::vector<PrintPage>& pages,
                                            const std::optional<DateTime>& stand = std::nullopt);

// The sheets of paper PrintPages gives on a device with that printable bottom (0: none).
int CountSheets(const CKVDoc& doc, const Rankings& rankings, const std::vector<PrintPage>& pages,
                int printableBottom);

// The document title of a job: the list and the event ("Rangliste Einzel – Schützen Au,
// 7.9.2024"), UTF-8.
std::string JobTitle(const CKVDoc& doc, const std::vector<PrintPage>& pages);
// The same for what is printed named by `liste` (UTF-8): "Urkunden – Schützen Au, 7.9.2024".
std::string JobTitle(const CKVDoc& doc, const std::string& liste);

}  // namespace korvane
