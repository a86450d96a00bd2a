#pragma once

#include <map>
#include <string>

#include "core/WholeFile.h"
#include "imports/ListenDatei.h"
#include "imports/ResultatImport.h"
#include "imports/SiusTag.h"
#include "imports/Zuordnung.h"

namespace korvane {

class CKVDoc;
class SettingsStore;

// What the window's result import decides: the source (a list, or a range's day file
// with its start list and corrections, told apart by their content), the list's mapping
// or the day file's programme and the start numbers mapped by hand, and the preview with
// the conflicts the user confirmed. The document changes only in Uebernehmen.
class ResultatImportForm {
public:
    ResultatImportForm(const CKVDoc& doc, SettingsStore& settings)
        : doc_(doc), settings_(settings) {}

    bool Oeffnen(const std::string& path);
    bool IstTag() const { return tag_; }
    const std::string& Fehler() const { return fehler_; }
    std::string Herkunft() const;

    // A list.
    const Tabelle& Liste() const { return tabelle_; }
    const Zuordnung& Spalten() const { return zuordnung_; }
    void SetzeFeld(size_t spalte, Feld feld);

    // A day file.
    const TagAuswertung& Tag() const { return auswertung_; }
    int Programm() const { return programm_; }
    void WaehleProgramm(int programm);  // negative: every programme
    // Maps a start number to a licence (0 takes the mapping away).
    void SetzeStartnummer(int startnummer, int lizenz);

    const ResultateVorschau& Vorschau() const { return vorschau_; }
    // Confirms (take theirs) or leaves (keep mine) the conflict of a preview row.
    void Bestaetige(size_t zeile, bool bestaetigt);
    void BestaetigeAlle();
    bool KannUebernehmen() const;
    int Uebernehmen(CKVDoc& doc);

private:
    void Berechne();

    const CKVDoc& doc_;
    SettingsStore& settings_;
    bool tag_ = false;
    std::string fehler_;
    ListenDatei liste_;
    size_t blatt_ = 0;  // a workbook's sheet with the list
    Tabelle tabelle_;
    Zuordnung zuordnung_;
    WholeFile startliste_, korrekturen_;
    TagAuswertung auswertung_;
    int programm_ = -1;
    std::map<int, int> startnummern_;
    ResultateVorschau vorschau_;
};

}  // namespace korvane
