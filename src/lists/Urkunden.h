#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvane {

class CKVDoc;
struct Rankings;
struct _schuetze;

// Which shooters get a certificate.
enum class UrkundenSatz {
    Alle,         // every shooter of the two individual rankings with a result (no leaders)
    ErsteJeKurs,  // the first N of each course (courses 1 to 6 and the youth)
    Sektion,      // every shooter of one section with a result, leaders aside
};

// A4 portrait, one to a sheet, or A5 landscape, two to an A4 sheet (cut in the middle).
enum class UrkundenFormat { A4, A5 };

struct UrkundenWahl {
    UrkundenSatz satz = UrkundenSatz::Alle;
    int erste = 3;      // ErsteJeKurs
    int sektionId = 0;  // Sektion
    UrkundenFormat format = UrkundenFormat::A4;
    std::string titel = {};  // the headline (UTF-8); empty: the event's (UrkundenTitel)
    bool operator==(const UrkundenWahl&) const = default;
};

// The headline a certificate names its event by: "Jungschützen-Wettschiessen 2024" (UTF-8).
std::string UrkundenTitel(const CKVDoc& doc);

// One certificate: the shooter, the rank in its ranking list (the individual ranking, or
// the youth one for the youth) and the rank among the shooters of the same course there.
struct Urkunde {
    const _schuetze* schuetze = nullptr;
    size_t position = 0;  // rank - 1 in the list
    bool jugend = false;  // the youth individual ranking
    int kursRang = 0;     // from 1
};

// The certificates of a choice, from the rankings as they stand (computed before, as
// printing does): ranking order, the individual ranking before the youth one; for the
// first N of each course course by course, 1 to 6, then the youth. A shooter without a
// result took no part and gets none; shooters without a course (code 0) are in "all"
// and their section's set, but in no course's first N.
std::vector<Urkunde> UrkundenFor(const CKVDoc& doc, const Rankings& rankings,
                                 const UrkundenWahl& wahl);

// The A4 sheets of that many certificates.
int UrkundenBlaetter(size_t count, UrkundenFormat format);

// "1. Kurs" ... "6. Kurs", "Jugendliche"; empty for no course (UTF-8).
std::string KursBezeichnung(int kurs);

}  // namespace korvane
