/*
 * Builds the certificate dialog's suggested headline and remembers it in the settings, and counts
 * the chosen certificates and their sheets.
 */
#include "forms/UrkundenForm.h"

#include <cctype>

#include "core/KVDoc.h"
#include "core/SettingsKeys.h"
#include "core/Text.h"

namespace korvane {

std::string UrkundenForm::TitelVorschlag(const SettingsStore& settings, const CKVDoc& doc) {
    std::string titel = settings::kUrkundenTitel.Read(settings);
    if (titel.empty()) return UrkundenTitel(doc);
    // With the event's year outside 1900–2199, no year in the headline is replaced.
    if (doc.jahr < 1900 || doc.jahr >= 2200) return titel;
    // A year standing on its own (four digits, 1900 to 2199) is the competition's.
    auto digit = [&titel](size_t i) {
        return i < titel.size() && std::isdigit(static_cast<unsigned char>(titel[i]));
    };
    for (size_t i = 0; i + 4 <= titel.size(); ++i) {
        // Only a run of exactly four digits counts: "Final 2024" in a 2025 file becomes "Final
        // 2025", while "12024" is skipped.
        if ((i > 0 && digit(i - 1)) || !digit(i) || !digit(i + 1) || !digit(i + 2) ||
            !digit(i + 3) || digit(i + 4))
            continue;
        const int jahr = std::stoi(titel.substr(i, 4));
        // The new year has four digits too, so the headline's length and the positions still to
        // scan stay as they were.
        if (jahr >= 1900 && jahr < 2200) titel.replace(i, 4, std::to_string(doc.jahr));
    }
    return titel;
}

void UrkundenForm::TitelMerken(SettingsStore& settings, const CKVDoc& doc,
                               const std::string& titel) {
    // The event's own headline is stored as empty, which TitelVorschlag answers with the event's
    // current one.
    settings::kUrkundenTitel.Write(settings, titel == UrkundenTitel(doc) ? std::string() : titel);
}

size_t UrkundenForm::Anzahl() const {
    return UrkundenFor(doc_, rankings_, wahl).size();
}

std::string UrkundenForm::Zusammenfassung() const {
    const size_t n = Anzahl();
    if (n == 0) return "Keine Urkunden für diese Auswahl";
    const int blaetter = UrkundenBlaetter(n, wahl.format);
    return Format("%zu %s auf %d %s", n, n == 1 ? "Urkunde" : "Urkunden", blaetter,
                  blaetter == 1 ? "Blatt" : "Blättern");
}

}  // namespace korvane
