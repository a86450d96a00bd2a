/*
 * Holds one result import's state between the window's actions. Oeffnen reads the file and decides
 * whether it is a list or a day file. Each setter changes one input and calls Berechne, which
 * rebuilds the preview from the stored inputs while carrying confirmations over. The document is
 * read through doc_ for the preview and is written only when Uebernehmen passes a writable one to
 * WendeResultateAn.
 */
#include "imports/ResultatImportForm.h"

#include <set>

#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "core/Text.h"

namespace korvane {

bool ResultatImportForm::Oeffnen(const std::string& path) {
    fehler_.clear();
    if (!liste_.Oeffnen(path, fehler_)) return false;
    // A workbook is never taken as a day file; only a text whose first filled line is a shot line
    // is.
    tag_ = !liste_.IstMappe() && IstTagDatei(liste_.Inhalt());
    if (tag_) {
        // Reads the start list and corrections beside the day file. A failure leaves fehler_ set
        // and returns before any preview is built.
        if (!LeseBeilagen(path, startliste_, korrekturen_, fehler_)) return false;
    } else {
        blatt_ = liste_.ListenBlatt();
        if (!liste_.Lese(blatt_, tabelle_, fehler_)) return false;
        // The mapping comes from RateZuordnung over the table and then goes through
        // ErinnereZuordnung with the settings.
        zuordnung_ = RateZuordnung(tabelle_);
        ErinnereZuordnung(settings_, zuordnung_);
    }
    Berechne();
    return true;
}

std::string ResultatImportForm::Herkunft() const {
    if (tag_)
        return Format("Tagesdatei: %zu Schützen, Startliste %s", auswertung_.schuetzen.size(),
                      startliste_.Empty() ? "fehlt" : auswertung_.kodierung.c_str());
    if (liste_.IstMappe()) return "Blatt „" + liste_.Blaetter()[blatt_] + "“";
    return tabelle_.kodierung + ", " + tabelle_.trenner;
}

void ResultatImportForm::SetzeFeld(size_t spalte, Feld feld) {
    zuordnung_.Setze(spalte, feld);
    Berechne();
}

void ResultatImportForm::WaehleProgramm(int programm) {
    // Every negative value is stored as -1, meaning every programme.
    programm_ = programm < 0 ? -1 : programm;
    Berechne();
}

void ResultatImportForm::SetzeStartnummer(int startnummer, int lizenz) {
    // A licence of 0 or less removes the mapping.
    if (lizenz > 0)
        startnummern_[startnummer] = lizenz;
    else
        startnummern_.erase(startnummer);
    Berechne();
}

void ResultatImportForm::Bestaetige(size_t zeile, bool bestaetigt) {
    // zeile indexes the preview in its current order, conflicts first. An index out of range, or a
    // row that is no conflict, is ignored.
    if (zeile < vorschau_.zeilen.size() &&
        vorschau_.zeilen[zeile].aktion == ResultatAktion::Konflikt)
        vorschau_.zeilen[zeile].bestaetigt = bestaetigt;
}

void ResultatImportForm::BestaetigeAlle() {
    vorschau_.BestaetigeAlle();
}

bool ResultatImportForm::KannUebernehmen() const {
    for (const ResultatZeile& z : vorschau_.zeilen)
        if (z.aktion == ResultatAktion::Neu ||
            (z.aktion == ResultatAktion::Konflikt && z.bestaetigt))
            return true;
    return false;
}

int ResultatImportForm::Uebernehmen(CKVDoc& doc) {
    // Only a list's mapping is remembered; the day file path has none.
    if (!tag_) MerkeZuordnung(settings_, zuordnung_);
    return WendeResultateAn(doc, vorschau_);
}

void ResultatImportForm::Berechne() {
    // A conflict confirmed stays confirmed while the same shooter's row is there.
    std::set<std::pair<std::string, int>> confirmed;
    // Confirmations are keyed by source and shooter, not by position. For example, a confirmed
    // "Zeile 4" for shooter 17 stays confirmed only if row 4 is still a conflict with shooter 17.
    for (const ResultatZeile& z : vorschau_.zeilen)
        if (z.bestaetigt) confirmed.insert({z.herkunft, z.schuetze});
    if (tag_) {
        // The day file is evaluated again on each call, so a new programme or start number mapping
        // takes effect.
        auswertung_ =
            WerteTagAus(liste_.Inhalt(), startliste_.View(), korrekturen_.View(), programm_);
        vorschau_ = BerechneResultateAusTag(doc_, auswertung_, startnummern_);
    } else {
        vorschau_ = BerechneResultateAusListe(doc_, tabelle_, zuordnung_);
    }
    for (ResultatZeile& z : vorschau_.zeilen)
        z.bestaetigt =
            z.aktion == ResultatAktion::Konflikt && confirmed.count({z.herkunft, z.schuetze}) > 0;
}

}  // namespace korvane
