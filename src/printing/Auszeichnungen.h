#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace korvane {

class CKVDoc;
struct Rankings;
struct _schuetze;
struct _sektion;

// The shooters with an award, for ordering the badges and laying out the prize table.
struct AuszeichnungSchuetze {
    const _schuetze* schuetze = nullptr;
    size_t position = 0;  // in the individual ranking (the youth one for the youth)
};

struct AuszeichnungKurs {
    int kurs = 0;  // 1..6, or the youth
    std::vector<AuszeichnungSchuetze> schuetzen;
};

struct AuszeichnungSektion {
    const _sektion* sektion = nullptr;    // null: shooters whose section is gone
    std::vector<AuszeichnungKurs> kurse;  // courses with awards only, 1..6 then the youth
    int Anzahl() const;
};

struct Auszeichnungsliste {
    // Every section, by name as the print selection offers them, also those without an
    // award; then, when there are any, the awards of shooters whose section no longer
    // exists, so that the totals stay those of the statistics.
    std::vector<AuszeichnungSektion> sektionen;
    std::array<int, 6> kurse{};  // awards of courses 1..6 over all sections
    int jugend = 0;              // awards of the youth
    // Courses 1 to 6: the statistics' award total.
    int KurseTotal() const;
    int Total() const { return KurseTotal() + jugend; }
};

// The awards along the individual rankings, so that the course totals are the printed statistics'
// ones. Course participants without a course and leaders never earn one.
Auszeichnungsliste AuszeichnungenFor(const CKVDoc& doc, const Rankings& rankings);

// The list line by line as it is printed: each section's line, then for each course its
// line and its shooters, or one line saying there is none. The lines point into `liste`.
struct AuszeichnungZeile {
    enum class Art { Sektion, Kurs, Schuetze, Keine };
    Art art = Art::Sektion;
    const AuszeichnungSektion* sektion = nullptr;
    const AuszeichnungKurs* kurs = nullptr;
    const AuszeichnungSchuetze* schuetze = nullptr;
    bool letzte = false;  // the section's last line
};
std::vector<AuszeichnungZeile> ZeilenOf(const Auszeichnungsliste& liste);

// The list with its lines, as one print job keeps it.
struct AuszeichnungenDruck {
    AuszeichnungenDruck(const CKVDoc& doc, const Rankings& rankings)
        : liste(AuszeichnungenFor(doc, rankings)), zeilen(ZeilenOf(liste)) {}
    AuszeichnungenDruck(const AuszeichnungenDruck&) = delete;
    AuszeichnungenDruck& operator=(const AuszeichnungenDruck&) = delete;
    const Auszeichnungsliste liste;
    const std::vector<AuszeichnungZeile> zeilen;
};

}  // namespace korvane
