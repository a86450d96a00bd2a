#include "forms/UrkundenForm.h"

#include "core/Text.h"

namespace korvane {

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
