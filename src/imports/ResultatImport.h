#pragma once

#include <map>
#include <string>
#include <vector>

#include "imports/SiusTag.h"
#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"

namespace korvane {

class CKVDoc;

// What the result import does with one shooter's result.
enum class ResultatAktion {
    Konflikt,   // a different result is entered: written only once confirmed
    Neu,        // the shooter has no result yet
    Gleich,     // the same result is entered
    Unbekannt,  // no shooter of the competition has the licence (or none is mapped)
    Abgelehnt,  // the row is not readable; `grund` says why
};

struct ResultatZeile {
    std::string herkunft;     // "Zeile 4" or "Startnummer 12"
    int startnummer = 0;      // the day file's, 0 for a list
    int lizenz = 0;           // the licence the row names or was given; 0 when none
    std::string anzeigeName;  // the shooter's name, else the source's; UTF-8
    int schuetze = 0;         // id of the shooter; 0 when none
    int alt = 0, neu = 0;
    int altTiefschuss = 0, neuTiefschuss = 0;
    ResultatAktion aktion = ResultatAktion::Abgelehnt;
    std::string grund;
    bool bestaetigt = false;  // a conflict the user confirmed
};

// The result import's preview: conflicts first, then every other row in source order.
struct ResultateVorschau {
    std::vector<ResultatZeile> zeilen;

    int Anzahl(ResultatAktion aktion) const;
    // "3 neue Resultate, 1 Konflikt (0 bestätigt), 2 gleich, 1 ohne Schütze, 0 abgelehnt".
    std::string Zusammenfassung() const;
    // Confirms every conflict (keep mine: leave them unconfirmed).
    void BestaetigeAlle();
};

// A plain list of licence, result and (where present) low shot, with its mapping. The
// licence and result must be whole numbers; the low shot follows the entry's rule (0 or
// less empties it, more than 100 is 100). A licence twice in the list refuses the
// later row.
ResultateVorschau BerechneResultateAusListe(const CKVDoc& doc, const Tabelle& tabelle,
                                            const Zuordnung& zuordnung);

// The day file's shooters: the start list's id number is the licence where it holds
// one; `startnummern` maps further start numbers to licences (and overrides the start
// list). The low shot is left as entered.
ResultateVorschau BerechneResultateAusTag(const CKVDoc& doc, const TagAuswertung& tag,
                                          const std::map<int, int>& startnummern);

// Writes the new results and the confirmed conflicts, then recounts the sections and
// groups of the shooters touched. Returns the number of results written.
int WendeResultateAn(CKVDoc& doc, const ResultateVorschau& vorschau);

const char* ResultatAktionText(ResultatAktion aktion);
// One line a row and the summary, for the command-line tool.
std::string ResultateText(const ResultateVorschau& vorschau);
// The day file's figures: the programmes found, each rule with its shots, unreadable
// lines and corrections.
std::string TagRegelnText(const TagAuswertung& tag);

}  // namespace korvane
