/*
 * Turns a print selection or a tree node into PrintPage entries and draws them. Each entry names a
 * layout with its options and its place (page p of count) in its list. kLayouts maps each layout,
 * by its value, to its draw, shape and title functions. PrintPages groups the consecutive pages of
 * one list and has the sheet planning choose its sheets from the list's shape. It then draws each
 * sheet with its header through a PageOverflow, which moves lines that still fall off. CountSheets
 * runs the same drawing on a recording canvas, and JobTitle names the job.
 */
#include "printing/PrintJob.h"

#include <algorithm>
#include <utility>

#include "core/Collation.h"
#include "core/Text.h"
#include "scoring/Ranglisten.h"

#include "printing/PageOverflow.h"
#include "printing/RecordingCanvas.h"
#include "printing/SheetPlan.h"

namespace korvane {

namespace {

// The sheets that carry rows: 1 up to the first sheet's capacity, then one for every
// further sheet's capacity, rounded up. A closing block that does not fit below the last
// row gets a sheet of its own from the sheet planning.
int Seiten(RowLayout layout, size_t n) {
    const SheetCapacity c = CapacityOf(layout);
    // Example with room for 40 rows on the first sheet and 50 on later ones: 95 rows give 1 + (55
    // + 49) / 50 = 3 sheets, while 40 rows or none give 1.
    return n <= c.first ? 1 : 1 + static_cast<int>((n - c.first + c.later - 1) / c.later);
}

// The page is taken by value and restamped for each copy, so the caller's page stays as it was; a
// count of 0 adds nothing.
void AddList(std::vector<PrintPage>& pages, PrintPage page, int count) {
    for (int p = 1; p <= count; ++p) {
        page.context = PageContext{p, count};
        pages.push_back(page);
    }
}

PrintPage Gruppen(bool extended, bool jugend) {
    PrintPage p;
    p.layout = PrintLayout::Gruppen;
    p.extended = extended;
    p.jugend = jugend;
    return p;
}

PrintPage Einzel(bool jugend) {
    PrintPage p;
    p.layout = PrintLayout::Einzel;
    p.jugend = jugend;
    return p;
}

PrintPage Layout(PrintLayout layout, int sektionId = 0) {
    PrintPage p;
    p.layout = layout;
    p.sektionId = sektionId;
    return p;
}

// What a job does with the pages of one layout: draws a sheet of it, describes its rows
// for the sheet planning, and names the list in the job's title (from the first of its
// pages).
struct LayoutEntry {
    PrintLayout layout;
    void (*draw)(PageCanvas& canvas, const PrintData& data, const PrintPage& page,
                 const Sheet& sheet);
    ListShape (*shape)(const PrintData& data, const PrintPage& page);
    // Gets all pages of the job's single list; only the section sheet's title looks past the
    // first.
    std::string (*title)(const CKVDoc& doc, const std::vector<PrintPage>& pages);
};

std::string Jugend(const PrintPage& page) {
    return page.jugend ? " Jugendliche" : "";
}

// EntryOf indexes this table by PrintLayout's value, so a new layout needs its row at its enum
// position; the static_assert below checks this while compiling.
constexpr LayoutEntry kLayouts[] = {
    {PrintLayout::Leer, [](PageCanvas&, const PrintData&, const PrintPage&, const Sheet&) {},
     [](const PrintData&, const PrintPage&) { return ListShape{}; },
     [](const CKVDoc&, const std::vector<PrintPage>&) -> std::string { return "Rangliste"; }},
    {PrintLayout::Sektionen,
     [](PageCanvas& canvas, const PrintData& data, const PrintPage&, const Sheet& sheet) {
         PrintSektionen(canvas, data, sheet, false);
     },
     [](const PrintData& data, const PrintPage&) { return SektionenShape(data, false, false); },
     [](const CKVDoc&, const std::vector<PrintPage>&) -> std::string { return "Sektionen"; }},
    {PrintLayout::Sektionsrangliste,
     [](PageCanvas& canvas, const PrintData& data, const PrintPage& page, const Sheet& sheet) {
         PrintSektionen(canvas, data, sheet, true, page.hinweis);
     },
     [](const PrintData& data, const PrintPage& page) {
         return SektionenShape(data, true, page.hinweis);
     },
     [](const CKVDoc&, const std::vector<PrintPage>&) -> std::string {
         return "Rangliste Sektionen";
     }},
    {PrintLayout::Gruppen,
     [](PageCanvas& canvas, const PrintData& data, const PrintPage& page, const Sheet& sheet) {
         PrintGruppen(canvas, data, sheet, page.extended, page.jugend);
     },
     [](const PrintData& data, const PrintPage& page) {
         return GruppenShape(data, page.extended, page.jugend);
     },
     [](const CKVDoc&, const std::vector<PrintPage>& pages) {
         // Example: an extended youth group list is titled "Rangliste Gruppen Jugendliche
         // erweitert".
         return "Rangliste Gruppen" + Jugend(pages[0]) + (pages[0].extended ? " erweitert" : "");
     }},
    {PrintLayout::Einzel,
     [](PageCanvas& canvas, const PrintData& data, const PrintPage& page, const Sheet& sheet) {
         PrintEinzel(canvas, data, sheet, page.jugend);
     },
     [](const PrintData& data, const PrintPage& page) { return EinzelShape(data, page.jugend); },
     [](const CKVDoc&, const std::vector<PrintPage>& pages) {
         return "Rangliste Einzel" + Jugend(pages[0]);
     }},
    {PrintLayout::Sektionsblatt,
     [](PageCanvas& canvas, const PrintData& data, const PrintPage& page, const Sheet& sheet) {
         PrintSektionsblatt(canvas, data, sheet, page.sektionId);
     },
     [](const PrintData& data, const PrintPage& page) {
         return SektionsblattShape(data, page.sektionId);
     },
     [](const CKVDoc& doc, const std::vector<PrintPage>& pages) {
         // The section is named only for a single sheet; several sheets, or an id the document
         // does not hold, give the plural title.
         const _sektion* s = pages.size() == 1 ? doc.FindSektion(pages[0].sektionId) : nullptr;
         return s ? "Sektionsrangliste " + RecordToUtf8(s->name)
                  : std::string("Sektionsranglisten");
     }},
    {PrintLayout::Leiter,
     [](PageCanvas& canvas, const PrintData& data, const PrintPage&, const Sheet& sheet) {
         PrintLeiter(canvas, data, sheet);
     },
     [](const PrintData& data, const PrintPage&) { return LeiterShape(data); },
     [](const CKVDoc&, const std::vector<PrintPage>&) -> std::string {
         return "Rangliste Leiter";
     }},
    {PrintLayout::Auszeichnungen,
     [](PageCanvas& canvas, const PrintData& data, const PrintPage&, const Sheet& sheet) {
         PrintAuszeichnungen(canvas, data, sheet);
     },
     [](const PrintData& data, const PrintPage&) { return AuszeichnungenShape(data); },
     [](const CKVDoc&, const std::vector<PrintPage>&) -> std::string { return "Auszeichnungen"; }},
};

constexpr bool EveryLayoutInItsPlace() {
    size_t i = 0;
    for (const LayoutEntry& entry : kLayouts)
        if (static_cast<size_t>(entry.layout) != i++) return false;
    // Besides the order, the count must reach Auszeichnungen, so a row left out at the end fails
    // too.
    return i == static_cast<size_t>(PrintLayout::Auszeichnungen) + 1;
}
static_assert(EveryLayoutInItsPlace(), "one row for each layout, in the order of PrintLayout");

const LayoutEntry& EntryOf(PrintLayout layout) {
    return kLayouts[static_cast<size_t>(layout)];
}

// Whether `next` continues the list that `page` belongs to.
bool SameList(const PrintPage& page, const PrintPage& next) {
    // A page numbered 1 always starts a new list, even with equal options, so each single-sheet
    // section list from separate AddList calls is planned on its own.
    return next.context.page > 1 && next.layout == page.layout && next.extended == page.extended &&
           next.jugend == page.jugend && next.sektionId == page.sektionId &&
           next.hinweis == page.hinweis;
}

}  // namespace

// An unknown code gives an empty text; the complete ranking's text holds a CR LF line break.
const char* AuswahlText(int code) {
    switch (code) {
        case auswahl::kKomplett:
            return "Komplette Rangliste\r\n(Einzel, Gruppen einfach, Sektion, Leiter, Sektionen "
                   "einzel)";
        case auswahl::kSektionsrangliste:
            return "Sektionsrangliste";
        case auswahl::kGruppenEinfach:
            return "Gruppenrangliste einfach";
        case auswahl::kEinzel:
            return "Einzelrangliste";
        case auswahl::kSektionenEinzel:
            return "Einzelrangliste pro Sektion (je 1 Exemplar)";
        case auswahl::kEinzelSektion:
            return "Einzelrangliste einer Sektion:";
        case auswahl::kLeiter:
            return "Leiterrangliste";
        case auswahl::kGruppenErweitert:
            return "Gruppenrangliste erweitert";
        case auswahl::kJugendGruppenEinfach:
            return "Jugendliche Gruppenrangliste einfach";
        case auswahl::kJugendGruppenErweitert:
            return "Jugendliche Gruppenrangliste erweitert";
        case auswahl::kJugendEinzel:
            return "Jugendliche Einzelrangliste";
        case auswahl::kAuszeichnungen:
            return "Auszeichnungen";
    }
    return "";
}

int GruppenEinfachSeiten(size_t n) {
    return Seiten(RowLayout::GruppenEinfach, n);
}
int GruppenErweitertSeiten(size_t n) {
    return Seiten(RowLayout::GruppenErweitert, n);
}
int JugendGruppenErweitertSeiten(size_t n) {
    return Seiten(RowLayout::GruppenErweitertJugend, n);
}
int EinzelSeiten(size_t n) {
    return Seiten(RowLayout::Einzel, n);
}
int LeiterSeiten(size_t n) {
    return Seiten(RowLayout::Leiter, n);
}

// Each list's page count is estimated from its row count; an unknown code gives no pages.
std::vector<PrintPage> SelectionPages(const CKVDoc& doc, const Rankings& rankings, int code,
                                      int sektionId) {
    const RankingOrders& o = rankings.orders;
    std::vector<PrintPage> pages;
    switch (code) {
        case auswahl::kKomplett:
            AddList(pages, Layout(PrintLayout::Sektionsrangliste), 1);
            // The section ranking says which sections get no sheet below.
            pages.back().hinweis = true;
            AddList(pages, Gruppen(false, false), GruppenEinfachSeiten(o.gruppen.size()));
            AddList(pages, Einzel(false), EinzelSeiten(o.einzel.size()));
            // Sheets of the sections whose kursbestand is above 0, in document order.
            for (const auto& s : doc.Sektionen())
                if (s->kursbestand > 0)
                    AddList(pages, Layout(PrintLayout::Sektionsblatt, s->id), 1);
            AddList(pages, Layout(PrintLayout::Leiter), LeiterSeiten(o.leiter.size()));
            break;
        case auswahl::kSektionsrangliste:
            AddList(pages, Layout(PrintLayout::Sektionsrangliste), 1);
            break;
        case auswahl::kGruppenEinfach:
            AddList(pages, Gruppen(false, false), GruppenEinfachSeiten(o.gruppen.size()));
            break;
        case auswahl::kEinzel:
            AddList(pages, Einzel(false), EinzelSeiten(o.einzel.size()));
            break;
        case auswahl::kSektionenEinzel: {
            // A section without shooters would get a sheet without rows.
            const PrintData data(doc, rankings);
            for (const auto& s : doc.Sektionen())
                if (!data.SektionPositions(s->id).empty())
                    AddList(pages, Layout(PrintLayout::Sektionsblatt, s->id), 1);
            break;
        }
        case auswahl::kEinzelSektion:
            // The given sektionId is used as it is, without a lookup here.
            AddList(pages, Layout(PrintLayout::Sektionsblatt, sektionId), 1);
            break;
        case auswahl::kLeiter:
            AddList(pages, Layout(PrintLayout::Leiter), LeiterSeiten(o.leiter.size()));
            break;
        case auswahl::kGruppenErweitert:
            AddList(pages, Gruppen(true, false), GruppenErweitertSeiten(o.gruppen.size()));
            break;
        case auswahl::kJugendGruppenEinfach:
            AddList(pages, Gruppen(false, true), GruppenEinfachSeiten(o.gruppenJugend.size()));
            break;
        case auswahl::kJugendGruppenErweitert:
            AddList(pages, Gruppen(true, true),
                    JugendGruppenErweitertSeiten(o.gruppenJugend.size()));
            break;
        case auswahl::kJugendEinzel:
            AddList(pages, Einzel(true), EinzelSeiten(o.einzelJugend.size()));
            break;
        case auswahl::kAuszeichnungen:
            // Its sheets are as many as its lines need.
            AddList(pages, Layout(PrintLayout::Auszeichnungen), 1);
            break;
    }
    return pages;
}

// Group and shooter nodes print nothing; nodes that name a list get its pages.
std::vector<PrintPage> NodePages(const CKVDoc& doc, const Rankings& rankings, NodeCode node) {
    const RankingOrders& o = rankings.orders;
    std::vector<PrintPage> pages;
    switch (node) {
        case node::kGruppen:
        case node::kSchuetzen:
            return pages;
        case node::kSektionen:
            AddList(pages, Layout(PrintLayout::Sektionen), 1);
            return pages;
        case node::kSektionsrangliste:
            AddList(pages, Layout(PrintLayout::Sektionsrangliste), 1);
            return pages;
        case node::kGruppenrangliste:
            AddList(pages, Gruppen(false, false), GruppenEinfachSeiten(o.gruppen.size()));
            return pages;
        case node::kGruppenranglisteJugend:
            AddList(pages, Gruppen(false, true), GruppenEinfachSeiten(o.gruppenJugend.size()));
            return pages;
        case node::kEinzelrangliste:
            AddList(pages, Einzel(false), EinzelSeiten(o.einzel.size()));
            return pages;
        case node::kEinzelranglisteJugend:
            AddList(pages, Einzel(true), EinzelSeiten(o.einzelJugend.size()));
            return pages;
        case node::kLeiterrangliste:
            AddList(pages, Layout(PrintLayout::Leiter), LeiterSeiten(o.leiter.size()));
            return pages;
        case node::kAlleSektionen: {
            // The sheet of the section at position page - 1 in document order.
            const int count = static_cast<int>(doc.SektionCount());
            // Unlike AddList, each page carries its own section id while the context numbers them
            // 1..count across all sections; the differing ids still make SameList treat each as a
            // list of its own.
            for (int p = 1; p <= count; ++p) {
                PrintPage page = Layout(PrintLayout::Sektionsblatt, doc.SektionAt(p - 1).id);
                page.context = PageContext{p, count};
                pages.push_back(page);
            }
            return pages;
        }
    }
    // SektionOfNode yields the section of a section's node; any other node gets the empty layout.
    if (const auto id = SektionOfNode(node))
        AddList(pages, Layout(PrintLayout::Sektionsblatt, *id), 1);
    else
        AddList(pages, Layout(PrintLayout::Leer), 1);  // another node: the header alone
    return pages;
}

// A section counts as without shooters when the print data gives it no positions; document order
// is kept.
std::vector<const _sektion*> SektionenOhneSchuetzen(const CKVDoc& doc, const Rankings& rankings) {
    const PrintData data(doc, rankings);
    std::vector<const _sektion*> out;
    for (const auto& s : doc.Sektionen())
        if (data.SektionPositions(s->id).empty()) out.push_back(s.get());
    return out;
}

// stable_sort keeps sections with equal collation keys in document order; the pointers stay owned
// by doc.
std::vector<const _sektion*> SektionenNachName(const CKVDoc& doc) {
    std::vector<std::pair<CollationKey, const _sektion*>> keyed;
    for (const auto& s : doc.Sektionen()) keyed.emplace_back(CollationKey(s->name), s.get());
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const _sektion*> out;
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

void PrintPages(const CKVDoc& doc, const Rankings& rankings, const std::vector<PrintPage>& pages,
                PageCanvas& canvas, const std::optional<DateTime>& stand) {
    const PrintData data(doc, rankings);
    // Only what does not fit even on an empty sheet still falls off the page; it goes on
    // under a header as well.
    Sheet unnumbered;
    // A sheet count of 0 marks the header of an overflow page, which PageOverflow draws after it
    // ends a device page; the lambda holds unnumbered by reference, and it lives as long as paged.
    unnumbered.count = 0;
    PageOverflow paged(canvas, [&doc, &stand, &unnumbered](PageCanvas& device) {
        PrintHeader(device, doc, unnumbered, stand);
    });
    // The sheet planning fits each list to this bottom, so PageOverflow only has to move what
    // still falls off.
    const int bottom = canvas.PrintableBottom();
    for (size_t i = 0; i < pages.size();) {
        size_t end = i + 1;
        while (end < pages.size() && SameList(pages[i], pages[end])) ++end;
        const LayoutEntry& entry = EntryOf(pages[i].layout);
        ListShape shape = entry.shape(data, pages[i]);
        // The number of pages made for the list becomes the planning's minSheets.
        shape.minSheets = static_cast<int>(end - i);
        // A list without rows and without a closing block says so on its one sheet.
        const bool leer =
            pages[i].layout != PrintLayout::Leer && shape.trailerDepth == 0 && !DrawsRows(shape);
        // Each planned sheet is its own device page: the header, the layout's part of the list,
        // then EndPage, which may add overflow pages.
        for (const Sheet& sheet : PlanSheets(shape, bottom)) {
            PrintHeader(paged, doc, sheet, stand);
            entry.draw(paged, data, pages[i], sheet);
            if (leer) PrintKeineEintraege(paged);
            paged.EndPage();
        }
        i = end;
    }
}

std::function<void(PageCanvas&)> JobDrawing(const CKVDoc& doc, const Rankings& rankings,
                                            const std::vector<PrintPage>& pages,
                                            const std::optional<DateTime>& stand) {
    // doc, rankings and pages are held by reference and must outlive the returned function; stand
    // is captured by value.
    return [&doc, &rankings, &pages, stand](PageCanvas& canvas) {
        PrintPages(doc, rankings, pages, canvas, stand);
    };
}

int CountSheets(const CKVDoc& doc, const Rankings& rankings, const std::vector<PrintPage>& pages,
                int printableBottom) {
    // The whole drawing runs on a recording canvas with the given bottom, so the sheet planning
    // and the overflow work against the same bottom a printer would report.
    RecordingCanvas counter(nullptr, printableBottom);
    PrintPages(doc, rankings, pages, counter);
    return counter.PageCount();
}

std::string JobTitle(const CKVDoc& doc, const std::vector<PrintPage>& pages) {
    std::string liste = "Komplette Rangliste";
    // An empty job, or one that mixes layouts or their extended or jugend options, is the complete
    // ranking. sektionId is not compared, so several section sheets get the plural section title.
    const bool one =
        !pages.empty() && std::all_of(pages.begin(), pages.end(), [&](const PrintPage& p) {
            return p.layout == pages[0].layout && p.extended == pages[0].extended &&
                   p.jugend == pages[0].jugend;
        });
    if (one) liste = EntryOf(pages[0].layout).title(doc, pages);
    return JobTitle(doc, liste);
}

std::string JobTitle(const CKVDoc& doc, const std::string& liste) {
    // Without a club name the event is named by the year, and a nonempty date follows after a
    // comma. An en dash separates list and event, as in "Rangliste Leiter – verein, datum".
    std::string event = RecordToUtf8(doc.verein);
    if (event.empty()) event = Format("Korvane %d", doc.jahr);
    if (!doc.datum.empty()) event += ", " + RecordToUtf8(doc.datum);
    return liste + " \u2013 " + event;
}

}  // namespace korvane
