// The registration import from a CSV list: reading (encodings, separators, quotes), the
// mapping guessed from the headings and changed by a mapping text (the part after the
// first NUL byte), the preview against a small competition, and its application.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "core/KVDoc.h"
#include "imports/Anmeldungen.h"
#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"

using namespace korvane;

namespace {

// One section, one group of it and one shooter (licence 111) in both, each referring to the
// section by the id AddSektion returned: the rows of the list meet a competition that already
// holds records.
void MakeCompetition(CKVDoc& doc) {
    doc.jahr = 2024;
    _sektion thun;
    thun.name = "SV Thun";
    thun.vereinsnummer = "1.19.0.05.042";
    const int sektion = doc.AddSektion(std::move(thun));
    _gruppe g;
    g.sektion = sektion;
    g.name = "Thun 1";
    const int gruppe = doc.AddGruppe(std::move(g));
    _schuetze s;
    s.lizenz = 111;
    s.name = "Meier";
    s.sektion = sektion;
    s.gruppe = gruppe;
    doc.AddSchuetze(std::move(s));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The CSV text is the part before the first NUL byte and the mapping text the rest, empty when
    // there is no NUL.
    const auto [csv, map] =
        fuzz::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
    const Tabelle t = LeseCsvTabelle(csv);
    for (const TabellenZeile& z : t.zeilen)
        for (const std::string& cell : z.zellen)
            fuzz::Check(fuzz::IsValidUtf8(cell), "a cell is no valid UTF-8");
    Zuordnung z = RateZuordnung(t);
    std::string fehler;
    // Errors of the mapping text only land in fehler; whatever the text did, one column mapping
    // per table column must remain.
    z.WendeTextAn(map, fehler);
    fuzz::Check(z.spalten.size() == t.Spalten(), "the mapping lost a column");

    CKVDoc doc;
    MakeCompetition(doc);
    // Counts taken before the preview: BerechneAnmeldungen must leave ChangeCount as it was, and
    // applying must add exactly the rows it called new.
    const size_t before = doc.SchuetzeCount();
    const uint64_t changes = doc.ChangeCount();
    const AnmeldungenVorschau v = BerechneAnmeldungen(doc, t, z);
    fuzz::Check(doc.ChangeCount() == changes, "the preview changed the competition");
    const int neu = v.Anzahl(AnmeldungAktion::Neu);
    const int written = WendeAnmeldungenAn(doc, v);
    // Only new and changed rows are written, each once; a changed row adds no shooter, so the
    // count grows by the new ones alone.
    fuzz::Check(written == neu + v.Anzahl(AnmeldungAktion::Aendern), "applied count differs");
    fuzz::Check(doc.SchuetzeCount() == before + static_cast<size_t>(neu),
                "shooters lost or doubled");
    // After applying, every shooter and group still points at a section the document holds.
    for (const auto& s : doc.Schuetzen())
        fuzz::Check(doc.FindSektion(s->sektion) != nullptr, "a shooter without his section");
    for (const auto& g : doc.Gruppen())
        fuzz::Check(doc.FindSektion(g->sektion) != nullptr, "a group without its section");
    fuzz::Check(fuzz::IsValidUtf8(AnmeldungenText(v)), "the preview text is no valid UTF-8");
    return 0;
}
