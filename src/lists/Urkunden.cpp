/*
 * Builds certificate lists from rankings computed beforehand. Ranked walks one individual order,
 * skips entries without a record or with no points, and numbers each kept shooter within its
 * course. UrkundenFor joins the adult list and the youth list, in that order, and filters the
 * joined list by the choice. The remaining functions give the headline, the sheet count and a
 * course's label.
 */
#include "lists/Urkunden.h"

#include <map>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "lists/RanglistenZeilen.h"
#include "scoring/Ranglisten.h"

namespace korvane {

namespace {

// The shooters with a result of one individual ranking, each with its course rank.
std::vector<Urkunde> Ranked(const CKVDoc& doc, const Rankings& rankings, bool jugend) {
    // The loop index counts skipped entries too, so position stays the rank in the full list even
    // when a shooter before it has no result.
    const std::vector<int>& order = jugend ? rankings.orders.einzelJugend : rankings.orders.einzel;
    std::map<int, int> kursRang;
    std::vector<Urkunde> out;
    for (size_t i = 0; i < order.size(); ++i) {
        const _schuetze* s = RankedRecord(doc.Schuetzen(), order[i]);
        if (!s || s->punkte <= 0) continue;
        // Course ranks count only kept shooters, per course code, and run on from the adult list
        // into the youth one. Course codes 2, 3, 2 in order give course ranks 1, 1, 2. Code 0 gets
        // ranks too, but ErsteJeKurs never asks for that course.
        out.push_back(Urkunde{s, i, jugend, ++kursRang[s->kurs]});
    }
    return out;
}

}  // namespace

std::vector<Urkunde> UrkundenFor(const CKVDoc& doc, const Rankings& rankings,
                                 const UrkundenWahl& wahl) {
    std::vector<Urkunde> all = Ranked(doc, rankings, false);
    const std::vector<Urkunde> jugend = Ranked(doc, rankings, true);
    all.insert(all.end(), jugend.begin(), jugend.end());
    std::vector<Urkunde> out;
    switch (wahl.satz) {
        case UrkundenSatz::Alle:
            return all;
        case UrkundenSatz::Sektion:
            for (const Urkunde& u : all)
                if (u.schuetze->sektion == wahl.sektionId) out.push_back(u);
            return out;
        case UrkundenSatz::ErsteJeKurs:
            // Scanning the whole list once per course groups the output by course while each
            // course keeps ranking order. With erste = 3, a course of five ranked shooters yields
            // its course ranks 1 to 3.
            for (int kurs = 1; kurs <= kKursJugend; ++kurs)
                for (const Urkunde& u : all)
                    if (u.schuetze->kurs == kurs && u.kursRang <= wahl.erste) out.push_back(u);
            return out;
    }
    return out;
}

std::string UrkundenTitel(const CKVDoc& doc) {
    // A year of zero or less leaves the year out of the headline.
    if (doc.jahr <= 0) return "Jungschützen-Wettschiessen";
    return Format("Jungschützen-Wettschiessen %d", doc.jahr);
}

int UrkundenBlaetter(size_t count, UrkundenFormat format) {
    // A5 puts two certificates on a sheet, rounded up: 5 certificates need 3 sheets, and 0 need 0.
    return static_cast<int>(format == UrkundenFormat::A4 ? count : (count + 1) / 2);
}

std::string KursBezeichnung(int kurs) {
    if (kurs >= 1 && kurs < kKursJugend) return Format("%d. Kurs", kurs);
    if (kurs == kKursJugend) return "Jugendliche";
    return {};
}

}  // namespace korvane
