#include "printing/PrintLayouts.h"

#include "core/District.h"
#include "core/Text.h"
#include "lists/RanglistenZeilen.h"
#include "scoring/Resultate.h"
#include "scoring/Statistik.h"

namespace korvane {

namespace {

// Record bytes as the canvas takes them.
std::string U(const std::string& record) {
    return RecordToUtf8(record);
}

// Font selections of one layout; the font selected before it is restored at its end.
class LayoutFonts {
public:
    explicit LayoutFonts(PageCanvas& canvas) : canvas_(canvas) {}
    ~LayoutFonts() {
        if (selected_) canvas_.SelectFont(previous_);
    }
    void Select(FontRole role) {
        const FontRole previous = canvas_.SelectFont(role);
        if (!selected_) previous_ = previous;
        selected_ = true;
    }

private:
    PageCanvas& canvas_;
    FontRole previous_ = FontRole::Small;
    bool selected_ = false;
};

// The title on the first page; returns the y of the column headings.
int TitleAndHeadingY(PageCanvas& canvas, LayoutFonts& fonts, const PageContext& page,
                     const char* title) {
    if (page.page != 1) return -200;
    fonts.Select(FontRole::Title);
    canvas.Text(0, -200, title);
    return -350;
}

void DrawStatistik(PageCanvas& canvas, LayoutFonts& fonts, const PrintData& data, int y);

}  // namespace

PrintData::PrintData(CKVDoc& doc) : doc_(doc) {
    for (const auto& s : doc.Sektionen()) sektionen_.try_emplace(s->id, s.get());
    for (const auto& g : doc.Gruppen())
        if (g->id != 0) gruppen_.try_emplace(g->id, g.get());
}

const _sektion* PrintData::FindSektion(int id) const {
    auto it = sektionen_.find(id);
    return it == sektionen_.end() ? nullptr : it->second;
}

const std::string& PrintData::SektionName(int id) const {
    const _sektion* s = FindSektion(id);
    return s ? s->name : empty_;
}

const _gruppe* PrintData::Gruppe(int id) const {
    auto it = gruppen_.find(id);
    return it == gruppen_.end() ? nullptr : it->second;
}

const std::vector<const _schuetze*>& PrintData::Members(int gruppeId, bool jugend) const {
    const int k = jugend ? 1 : 0;
    if (!membersBuilt_[k]) {
        membersBuilt_[k] = true;
        const std::vector<int>& order = jugend ? doc_.orders.einzelJugend : doc_.orders.einzel;
        for (int pos : order)
            if (const _schuetze* s = RankedRecord(doc_.Schuetzen(), pos))
                members_[k][s->gruppe].push_back(s);
    }
    static const std::vector<const _schuetze*> kNone;
    auto it = members_[k].find(gruppeId);
    return gruppeId == 0 || it == members_[k].end() ? kNone : it->second;
}

RowRange RowsOnPage(RowLayout layout, int page) {
    struct Rule {
        size_t firstPage, perPage, offset;  // page p >= 2 starts at perPage * p - offset
    };
    static constexpr Rule kRules[] = {
        {35, 38, 41}, {10, 11, 12}, {13, 15, 17}, {45, 50, 55}, {47, 50, 53}};
    const Rule& r = kRules[static_cast<int>(layout)];
    if (page <= 1) return {0, r.firstPage};
    const size_t first = r.perPage * static_cast<size_t>(page) - r.offset;
    return {first, first + r.perPage};
}

void PrintHeader(PageCanvas& canvas, const CKVDoc& doc) {
    FontScope font(canvas, FontRole::Small);
    canvas.Text(0, -50, "Bezirksschützenverband " + DistrictNameByCode(doc.county));
    canvas.TextRight(kPageRight, -50, Format("Korvane %d", doc.jahr));
    canvas.Text(0, -95, "Durchführende Sektion: " + U(doc.verein));
    canvas.TextRight(kPageRight, -95, U(doc.datum));
}

void PrintSektionen(PageCanvas& canvas, const PrintData& data, bool ranked) {
    const CKVDoc& doc = data.Doc();
    LayoutFonts fonts(canvas);
    fonts.Select(FontRole::Title);
    canvas.Text(0, -200, ranked ? "Rangliste Sektionen" : "Sektionen");
    const int nameX = ranked ? 100 : 20;

    canvas.DrawRule(-350);
    fonts.Select(FontRole::Small);
    canvas.Text(nameX, -350, "Sektion");
    canvas.TextCenter(1000, -350, "Kursbestand");
    canvas.TextCenter(1250, -350, "Teilnehmer");
    canvas.TextCenter(1500, -350, "Zählresultate");
    if (ranked) canvas.TextRight(1900, -350, "Punkte");

    fonts.Select(FontRole::Row);
    int y = -430;
    int kursbestand = 0;
    int wettkampf = 0;
    const size_t count = ranked ? doc.orders.sektionen.size() : doc.SektionCount();
    for (size_t i = 0; i < count; ++i) {
        const _sektion* s = ranked ? RankedRecord(doc.Sektionen(), doc.orders.sektionen[i])
                                   : doc.Sektionen()[i].get();
        if (!s || (ranked && s->wettkampf == 0)) continue;
        if (ranked) canvas.TextRight(80, y, RangCell(i));
        canvas.Text(nameX, y, U(s->name));
        canvas.TextRight(1020, y, NumberCell(s->kursbestand));
        canvas.TextRight(1270, y, NumberCell(s->wettkampf));
        canvas.TextRight(1520, y, NumberCell(s->zaehlresultate));
        if (ranked) canvas.TextRight(1900, y, Format("%.3f", s->resultat));
        kursbestand += s->kursbestand;
        wettkampf += s->wettkampf;
        y -= 70;
    }
    if (ranked) {
        y -= 50;
        canvas.Text(nameX, y, "Total");
        canvas.TextRight(1020, y, NumberCell(kursbestand));
        canvas.TextRight(1270, y, NumberCell(wettkampf));
        y -= 70;
        // Without course participants the rate is 0.00 %.
        const double quote = kursbestand == 0 ? 0.0 : wettkampf * 100.0 / kursbestand;
        canvas.Text(nameX, y, Format("Teilnehmerquote: %.2f %%", quote));
    }
}

void PrintSektionsblatt(PageCanvas& canvas, const PrintData& data, int sektionId) {
    CKVDoc& doc = data.Doc();
    const _sektion* sektion = doc.FindSektion(sektionId);
    if (!sektion) return;
    LayoutFonts fonts(canvas);
    fonts.Select(FontRole::Title);
    canvas.Text(0, -200, "Sektionsrangliste " + U(sektion->name));

    canvas.DrawRule(-350);
    fonts.Select(FontRole::Small);
    canvas.Text(100, -350, "Name");
    canvas.TextCenter(750, -350, "Jahrgang");
    canvas.TextCenter(900, -350, "Kurs");
    canvas.TextCenter(1050, -350, "Punkte");
    canvas.TextCenter(1200, -350, "Tiefschuss");
    canvas.TextCenter(1350, -350, "KA");
    canvas.Text(1500, -350, "Gruppe");

    fonts.Select(FontRole::Detail);
    int y = -430;
    int kraenze = 0;
    const std::vector<int>& order = doc.orders.einzel;
    for (size_t i = 0; i < order.size(); ++i) {
        const _schuetze* s = RankedRecord(doc.Schuetzen(), order[i]);
        if (!s || s->sektion != sektion->id) continue;
        // The rank is the place in the whole individual ranking.
        canvas.TextRight(80, y, RangCell(i));
        canvas.Text(100, y, U(NameCell(*s)));
        canvas.TextCenter(750, y, NumberCell(s->Jahrgang()));
        canvas.TextCenter(900, y, NumberCell(s->kurs));
        canvas.TextCenter(1050, y, NumberCell(s->punkte));
        if (s->tiefschuss > 0) canvas.TextCenter(1200, y, NumberCell(s->tiefschuss));
        if (HasKranz(doc, *s)) {
            canvas.TextCenter(1350, y, KranzCell(doc, *s));
            ++kraenze;
        }
        if (const _gruppe* g = data.Gruppe(s->gruppe)) canvas.Text(1500, y, U(g->name));
        y -= 50;
    }

    auto line = [&](const char* label, const std::string& value) {
        canvas.Text(100, y, label);
        canvas.Text(600, y, value);
    };
    y -= 100;
    line("Kursbestand:", NumberCell(sektion->kursbestand));
    y -= 50;
    line("Teilnehmer Wettschiessen:", NumberCell(sektion->wettkampf));
    y -= 50;
    line("Zählresultate:", NumberCell(sektion->zaehlresultate));
    y -= 50;
    const bool quarnholt = doc.county == kCountyQuarnholt;
    if (quarnholt) {
        line("Oblig. Bundesprogramm:", NumberCell(sektion->oppoints));
        y -= 50;
        line("Eidg. Feldschiessen:", NumberCell(sektion->fspoints));
        y -= 50;
        line("Wettschiessen:", NumberCell(sektion->wspoints));
        y -= 50;
    }
    // The stored result is printed; the dividend is worked out again on a copy, so that
    // printing leaves the document as it was.
    const double resultat = sektion->resultat;
    _sektion copy = *sektion;
    const bool modified = doc.IsModified();
    const double dividend = CalcSektionsresultat(doc, copy);
    doc.SetModified(modified);
    line("Sektionsresultat:",
         quarnholt ? Format("%d : %d = %.3f", static_cast<int>(dividend), sektion->zaehlresultate,
                            resultat)
                   : Format("%.3f : %d = %.3f", dividend, sektion->zaehlresultate, resultat));
    y -= 50;
    line("Kranzauszeichnungen:", NumberCell(kraenze));
}

void PrintGruppen(PageCanvas& canvas, const PrintData& data, const PageContext& page, bool extended,
                  bool jugend) {
    const CKVDoc& doc = data.Doc();
    LayoutFonts fonts(canvas);
    const int h = TitleAndHeadingY(canvas, fonts, page,
                                   jugend ? "Rangliste Gruppen Jugendliche" : "Rangliste Gruppen");
    canvas.DrawRule(h);
    fonts.Select(FontRole::Small);
    canvas.Text(100, h, "Sektion");
    canvas.Text(800, h, "Gruppe");
    if (extended)
        canvas.TextCenter(1400, h, "Einzelresultat");
    else
        canvas.Text(1300, h, "Einzelresultate");
    canvas.Text(1750, h, "Punkte");

    const std::vector<int>& order = jugend ? doc.orders.gruppenJugend : doc.orders.gruppen;
    const RowLayout layout = !extended ? RowLayout::GruppenEinfach
                             : jugend  ? RowLayout::GruppenErweitertJugend
                                       : RowLayout::GruppenErweitert;
    const RowRange rows = RowsOnPage(layout, page.page);
    int y = h - 80;
    for (size_t i = rows.first; i < rows.last && i < order.size(); ++i) {
        const _gruppe* g = RankedRecord(doc.Gruppen(), order[i]);
        if (!g) continue;
        canvas.BeginBlock();
        fonts.Select(FontRole::Row);
        canvas.TextRight(80, y, RangCell(i));
        canvas.Text(100, y, U(data.SektionName(g->sektion)));
        canvas.Text(800, y, U(g->name));
        canvas.Text(1750, y, NumberCell(g->punkte));
        const auto& members = data.Members(g->id, jugend);
        if (extended) {
            fonts.Select(FontRole::Small);
            y -= 50;
            for (const _schuetze* s : members) {
                canvas.Text(850, y, U(NameCell(*s)));
                canvas.TextCenter(1400, y, NumberCell(s->punkte));
                y -= 35;
            }
            y -= 30;
        } else {
            int x = 1300;
            for (const _schuetze* s : members) {
                canvas.Text(x, y, NumberCell(s->punkte));
                x += 60;
            }
            y -= 70;
        }
    }
}

void PrintStatistik(PageCanvas& canvas, const PrintData& data, int y) {
    LayoutFonts fonts(canvas);
    DrawStatistik(canvas, fonts, data, y);
}

namespace {

void DrawStatistik(PageCanvas& canvas, LayoutFonts& fonts, const PrintData& data, int y) {
    canvas.BeginBlock();
    fonts.Select(FontRole::Title);
    canvas.Text(0, y, "Statistik");
    y -= 150;
    const CKVDoc& doc = data.Doc();
    const Statistik stat = CountStatistik(doc, doc.orders.einzel);

    static constexpr int kSpalten[] = {550, 750, 1050, 1250, 1550, 1750};
    auto tabelle = [&](const char* titel, StatistikZellen (*zellen)(const Statistik&, int)) {
        fonts.Select(FontRole::Small);
        canvas.Text(50, y, titel);
        for (int c = 0; c < 6; ++c) canvas.TextRight(kSpalten[c], y, kStatistikSpalten[c + 1]);
        canvas.DrawRule(y);
        fonts.Select(FontRole::Detail);
        y -= 80;
        auto zeile = [&](const std::string& label, int row) {
            canvas.Text(50, y, label);
            const StatistikZellen werte = zellen(stat, row);
            for (int c = 0; c < 6; ++c) canvas.TextRight(kSpalten[c], y, werte[c]);
        };
        for (int row = 0; row < Statistik::kKurse; ++row) {
            if (row > 0) y -= 50;
            zeile(Format("%d. Kurs", row + 1), row);
        }
        y -= 75;
        zeile("Total", kStatistikTotal);
    };
    // Percentages divide by 1 where there is nobody to count, as the dialog does.
    tabelle("Teilnehmer", TeilnehmerZellen);
    y -= 150;
    tabelle("Auszeichnungen", AuszeichnungenZellen);
}

}  // namespace

void PrintEinzel(PageCanvas& canvas, const PrintData& data, const PageContext& page, bool jugend) {
    const CKVDoc& doc = data.Doc();
    LayoutFonts fonts(canvas);
    const int h = TitleAndHeadingY(canvas, fonts, page,
                                   jugend ? "Rangliste Einzel Jugendliche" : "Rangliste Einzel");
    const std::vector<int>& order = jugend ? doc.orders.einzelJugend : doc.orders.einzel;
    const RowRange rows = RowsOnPage(RowLayout::Einzel, page.page);
    const bool last = page.page == page.total;
    int y = h;
    if (rows.first < order.size()) {
        canvas.DrawRule(h);
        fonts.Select(FontRole::Small);
        canvas.Text(100, h, "Name");
        canvas.TextCenter(750, h, "Jahrgang");
        if (!jugend) canvas.TextCenter(900, h, "Kurs");
        const int sektionX = jugend ? 900 : 1000;
        canvas.Text(sektionX, h, "Sektion");
        canvas.TextCenter(1600, h, "Punkte");
        canvas.TextCenter(1750, h, "Tiefschuss");
        if (!jugend) canvas.TextCenter(1900, h, "KA");

        fonts.Select(FontRole::Detail);
        y = h - 80;
        for (size_t i = rows.first; i < rows.last && i < order.size(); ++i) {
            const _schuetze* s = RankedRecord(doc.Schuetzen(), order[i]);
            if (!s) continue;
            canvas.TextRight(80, y, RangCell(i));
            canvas.Text(100, y, U(NameCell(*s)));
            canvas.TextCenter(750, y, NumberCell(s->Jahrgang()));
            if (!jugend) canvas.TextCenter(900, y, NumberCell(s->kurs));
            if (const _sektion* sektion = data.FindSektion(s->sektion))
                canvas.Text(sektionX, y, U(sektion->name));
            canvas.TextCenter(1600, y, NumberCell(s->punkte));
            if (s->tiefschuss > 0) canvas.TextCenter(1750, y, NumberCell(s->tiefschuss));
            if (!jugend && HasKranz(doc, *s)) canvas.TextCenter(1900, y, KranzCell(doc, *s));
            y -= 50;
        }
        if (last) y -= 200;
    }
    if (!jugend && last) DrawStatistik(canvas, fonts, data, y);
}

void PrintLeiter(PageCanvas& canvas, const PrintData& data, const PageContext& page) {
    const CKVDoc& doc = data.Doc();
    LayoutFonts fonts(canvas);
    const int h = TitleAndHeadingY(canvas, fonts, page, "Rangliste Leiter");
    canvas.DrawRule(h);
    fonts.Select(FontRole::Small);
    canvas.Text(100, h, "Name");
    canvas.Text(600, h, "Jahrgang");
    canvas.Text(800, h, "Sektion");
    canvas.TextCenter(1500, h, "Punkte");
    canvas.TextCenter(1800, h, "Tiefschuss");

    fonts.Select(FontRole::Detail);
    const std::vector<int>& order = doc.orders.leiter;
    const RowRange rows = RowsOnPage(RowLayout::Leiter, page.page);
    int y = h - 80;
    for (size_t i = rows.first; i < rows.last && i < order.size(); ++i) {
        if (const _schuetze* s = RankedRecord(doc.Schuetzen(), order[i])) {
            canvas.TextRight(80, y, RangCell(i));
            canvas.Text(100, y, U(NameCell(*s)));
            canvas.Text(600, y, NumberCell(s->Jahrgang()));
            canvas.Text(800, y, U(data.SektionName(s->sektion)));
            canvas.TextCenter(1500, y, NumberCell(s->punkte));
            if (s->tiefschuss > 0) canvas.TextCenter(1800, y, NumberCell(s->tiefschuss));
        }
        y -= 50;
    }
}

}  // namespace korvane
