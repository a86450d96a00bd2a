#pragma once

#include <string>
#include <vector>

#include "imports/Anmeldungen.h"
#include "imports/ListenDatei.h"
#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"

namespace korvane {

class CKVDoc;
class SettingsStore;

// What the window's registration import decides: the list chosen, its sheet, the
// mapping of its columns (the one remembered for its headings, else the guessed one),
// and the preview, computed anew on every change. The document changes only in
// Uebernehmen.
class AnmeldungenForm {
public:
    AnmeldungenForm(const CKVDoc& doc, SettingsStore& settings) : doc_(doc), settings_(settings) {}

    // Reads the file and its first sheet; false with Fehler() set.
    bool Oeffnen(const std::string& path);
    bool WaehleBlatt(size_t blatt);
    void SetzeFeld(size_t spalte, Feld feld);

    const ListenDatei& Datei() const { return datei_; }
    size_t Blatt() const { return blatt_; }
    const Tabelle& Liste() const { return tabelle_; }
    const Zuordnung& Spalten() const { return zuordnung_; }
    const AnmeldungenVorschau& Vorschau() const { return vorschau_; }
    const std::string& Fehler() const { return fehler_; }
    // "UTF-8, Semikolon" or "Blatt „Anmeldungen“" for the dialog's header line.
    std::string Herkunft() const;
    // Whether the preview has anything to write.
    bool KannUebernehmen() const;

    // Writes the preview into `doc` (the document it was computed on) and remembers the
    // mapping for lists with these headings. Returns the shooters added or changed.
    int Uebernehmen(CKVDoc& doc);

private:
    void Berechne();

    const CKVDoc& doc_;
    SettingsStore& settings_;
    ListenDatei datei_;
    size_t blatt_ = 0;
    Tabelle tabelle_;
    Zuordnung zuordnung_;
    AnmeldungenVorschau vorschau_;
    std::string fehler_;
};

}  // namespace korvane
