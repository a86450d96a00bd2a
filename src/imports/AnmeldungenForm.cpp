/*
 * Keeps a registration import's file, sheet, column mapping and preview in step. Opening a file
 * reads the sheet that ListenBlatt picks; each sheet change guesses a mapping and then applies a
 * remembered one; each change recomputes the preview against the unchanged document. Only
 * Uebernehmen writes, and it remembers the mapping first.
 */
#include "imports/AnmeldungenForm.h"

#include "core/KVDoc.h"
#include "core/Text.h"

namespace korvane {

bool AnmeldungenForm::Oeffnen(const std::string& path) {
    fehler_.clear();
    if (!datei_.Oeffnen(path, fehler_)) return false;
    return WaehleBlatt(datei_.ListenBlatt());
}

bool AnmeldungenForm::WaehleBlatt(size_t blatt) {
    fehler_.clear();
    if (!datei_.Lese(blatt, tabelle_, fehler_)) return false;
    blatt_ = blatt;
    zuordnung_ = RateZuordnung(tabelle_);
    ErinnereZuordnung(settings_, zuordnung_);
    Berechne();
    return true;
}

void AnmeldungenForm::SetzeFeld(size_t spalte, Feld feld) {
    zuordnung_.Setze(spalte, feld);
    Berechne();
}

std::string AnmeldungenForm::Herkunft() const {
    if (datei_.IstMappe()) return "Blatt „" + datei_.Blaetter()[blatt_] + "“";
    return tabelle_.kodierung + ", " + tabelle_.trenner;
}

// True when at least one row would add or change a shooter.
bool AnmeldungenForm::KannUebernehmen() const {
    return vorschau_.Anzahl(AnmeldungAktion::Neu) + vorschau_.Anzahl(AnmeldungAktion::Aendern) > 0;
}

int AnmeldungenForm::Uebernehmen(CKVDoc& doc) {
    MerkeZuordnung(settings_, zuordnung_);
    return WendeAnmeldungenAn(doc, vorschau_);
}

void AnmeldungenForm::Berechne() {
    vorschau_ = BerechneAnmeldungen(doc_, tabelle_, zuordnung_);
}

}  // namespace korvane
