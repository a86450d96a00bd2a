/*
 * Holds a list file's bytes and reads them either as a workbook of sheets or as one CSV table, a
 * choice made from the first bytes on opening. Lese and Blaetter both depend on that choice.
 */
#include "imports/ListenDatei.h"

#include "core/FileErrors.h"
#include "imports/Zuordnung.h"

namespace korvane {

bool ListenDatei::Oeffnen(const std::string& path, std::string& fehler) {
    mappe_ = false;
    if (const int error = bytes_.Read(path)) {
        fehler = FileErrorMessage(FileAction::Load, path, error);
        return false;
    }
    // A file not starting with these four bytes is read as CSV text and cannot fail here.
    if (!bytes_.View().starts_with("PK\x03\x04")) return true;
    mappe_ = true;
    return xlsx_.Oeffnen(bytes_.View(), fehler);
}

const std::vector<std::string>& ListenDatei::Blaetter() const {
    static const std::vector<std::string> kKeine;
    return mappe_ ? xlsx_.Blaetter() : kKeine;
}

bool ListenDatei::Lese(size_t blatt, Tabelle& tabelle, std::string& fehler) const {
    if (mappe_) return xlsx_.LeseBlatt(blatt, tabelle, fehler);
    tabelle = LeseCsvTabelle(bytes_.View());
    return true;
}

size_t ListenDatei::ListenBlatt() const {
    Tabelle tabelle;
    std::string fehler;
    for (size_t blatt = 0; blatt < Blaetter().size(); ++blatt)
        if (Lese(blatt, tabelle, fehler) && RateZuordnung(tabelle).kopfzeile) return blatt;
    return 0;
}

}  // namespace korvane
