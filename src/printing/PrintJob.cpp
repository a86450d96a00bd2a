#include "printing/PrintJob.h"

#include "printing/PageOverflow.h"
#include "printing/RecordingCanvas.h"

namespace korvane {

namespace {

// 1 page up to `first` entries, then `per` entries a page, rounded up.
int Seiten(size_t n, size_t first, size_t per) {
    return n <= first ? 1 : 1 + static_cast<int>((n - first + per - 1) / per);
}

// The complete list's rule: rounded down plus one.
int KomplettSeiten(size_t n, size_t first, size_t per) {
    return 1 + (n > first ? static_cast<int>((n - first) / per) + 1 : 0);
}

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

void DrawLayout(PageCanvas& canvas, const PrintData& data, const PrintPage& page) {
    switch (page.layout) {
        case PrintLayout::Leer:
            break;
        case PrintLayout::Sektionen:
            PrintSektionen(canvas, data, false);
            break;
        case PrintLayout::Sektionsrangliste:
            PrintSektionen(canvas, data, true);
            break;
        case PrintLayout::Gruppen:
            PrintGruppen(canvas, data, page.context, page.extended, page.jugend);
            break;
        case PrintLayout::Einzel:
            PrintEinzel(canvas, data, page.context, page.jugend);
            break;
        case PrintLayout::Sektionsblatt:
            PrintSektionsblatt(canvas, data, page.sektionId);
            break;
        case PrintLayout::Leiter:
            PrintLeiter(canvas, data, page.context);
            break;
    }
}

}  // namespace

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
    }
    return "";
}

int GruppenEinfachSeiten(size_t n) {
    return Seiten(n, 35, 38);
}
int GruppenErweitertSeiten(size_t n) {
    return Seiten(n, 10, 11);
}
int JugendGruppenErweitertSeiten(size_t n) {
    return Seiten(n, 13, 15);
}
int EinzelSeiten(size_t n) {
    return Seiten(n, 24, 50);
}
int JugendEinzelSeiten(size_t n) {
    // The youth list carries no statistics, so its first page holds rows from the 5th on.
    return Seiten(n, 4, 50);
}
int LeiterSeiten(size_t n) {
    return Seiten(n, 47, 50);
}
int LeiterSeitenAnsicht(size_t n) {
    return Seiten(n, 45, 50);
}
int KomplettGruppenSeiten(size_t n) {
    return KomplettSeiten(n, 35, 38);
}
int KomplettEinzelSeiten(size_t n) {
    return KomplettSeiten(n, 24, 50);
}
int KomplettLeiterSeiten(size_t n) {
    return KomplettSeiten(n, 47, 50);
}

std::vector<PrintPage> SelectionPages(const CKVDoc& doc, int code, int sektionId) {
    const RankingOrders& o = doc.orders;
    std::vector<PrintPage> pages;
    switch (code) {
        case auswahl::kKomplett:
            AddList(pages, Layout(PrintLayout::Sektionsrangliste), 1);
            AddList(pages, Gruppen(false, false), KomplettGruppenSeiten(o.gruppen.size()));
            AddList(pages, Einzel(false), KomplettEinzelSeiten(o.einzel.size()));
            for (const auto& s : doc.Sektionen())
                if (s->kursbestand > 0)
                    AddList(pages, Layout(PrintLayout::Sektionsblatt, s->id), 1);
            AddList(pages, Layout(PrintLayout::Leiter), KomplettLeiterSeiten(o.leiter.size()));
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
        case auswahl::kSektionenEinzel:
            for (const auto& s : doc.Sektionen())
                AddList(pages, Layout(PrintLayout::Sektionsblatt, s->id), 1);
            break;
        case auswahl::kEinzelSektion:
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
            AddList(pages, Einzel(true), JugendEinzelSeiten(o.einzelJugend.size()));
            break;
    }
    return pages;
}

std::vector<PrintPage> NodePages(const CKVDoc& doc, NodeCode node) {
    const RankingOrders& o = doc.orders;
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
            AddList(pages, Einzel(true), JugendEinzelSeiten(o.einzelJugend.size()));
            return pages;
        case node::kLeiterrangliste:
            AddList(pages, Layout(PrintLayout::Leiter), LeiterSeitenAnsicht(o.leiter.size()));
            return pages;
        case node::kAlleSektionen: {
            // The sheet of the section at position page - 1 in document order.
            const int count = static_cast<int>(doc.SektionCount());
            for (int p = 1; p <= count; ++p) {
                PrintPage page = Layout(PrintLayout::Sektionsblatt, doc.SektionAt(p - 1).id);
                page.context = PageContext{p, count};
                pages.push_back(page);
            }
            return pages;
        }
    }
    if (const auto id = SektionOfNode(node))
        AddList(pages, Layout(PrintLayout::Sektionsblatt, *id), 1);
    else
        AddList(pages, Layout(PrintLayout::Leer), 1);  // another node: the header alone
    return pages;
}

void PrintPages(CKVDoc& doc, const std::vector<PrintPage>& pages, PageCanvas& canvas) {
    const PrintData data(doc);
    PageOverflow paged(canvas, [&doc](PageCanvas& device) { PrintHeader(device, doc); });
    for (const PrintPage& page : pages) {
        PrintHeader(paged, doc);
        DrawLayout(paged, data, page);
        paged.EndPage();
    }
}

int CountSheets(CKVDoc& doc, const std::vector<PrintPage>& pages, int printableBottom) {
    RecordingCanvas counter(nullptr, printableBottom);
    PrintPages(doc, pages, counter);
    return counter.PageCount();
}

}  // namespace korvane
