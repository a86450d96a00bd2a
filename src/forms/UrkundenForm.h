#pragma once

#include <cstddef>
#include <string>

#include "lists/Urkunden.h"

namespace korvane {

class CKVDoc;
class SettingsStore;

// What "Urkunden drucken..." does with the chosen certificates.
enum class UrkundenAktion { Drucken, Seitenansicht, Pdf };

// The decisions of the certificate dialog: which shooters and which format, how many
// certificates and sheets that gives, and whether there is anything to print (the dialog
// offers printing only then). It counts
// from the rankings computed before the dialog opens.
class UrkundenForm {
public:
    UrkundenForm(const CKVDoc& doc, const Rankings& rankings) : doc_(doc), rankings_(rankings) {}

    UrkundenWahl wahl;

    // The choices' texts (UTF-8).
    static constexpr const char* kAlle = "Alle Schützen mit Resultat (ohne Leiter)";
    static constexpr const char* kErste = "Die Ersten jedes Kurses:";
    static constexpr const char* kSektion = "Die Schützen einer Sektion:";
    static constexpr const char* kA4 = "A4 hoch, eine Urkunde pro Blatt";
    static constexpr const char* kA5 = "A5 quer, zwei Urkunden pro A4-Blatt";
    static constexpr const char* kTitel = "Überschrift:";
    // Limits of the first N.
    static constexpr int kErsteMin = 1;
    static constexpr int kErsteMax = 99;

    // The headline the dialog offers: the one typed last, its year made the
    // competition's ("… 2024" becomes "… 2025" in next year's file), else the event's
    // (UrkundenTitel).
    static std::string TitelVorschlag(const SettingsStore& settings, const CKVDoc& doc);
    // Remembers the headline printed; the event's own is remembered as none, so that it
    // follows the event.
    static void TitelMerken(SettingsStore& settings, const CKVDoc& doc, const std::string& titel);

    size_t Anzahl() const;
    // "7 Urkunden auf 4 Blättern", "1 Urkunde auf 1 Blatt", or that there are none.
    std::string Zusammenfassung() const;
    bool CanPrint() const { return Anzahl() > 0; }

private:
    const CKVDoc& doc_;
    const Rankings& rankings_;
};

}  // namespace korvane
