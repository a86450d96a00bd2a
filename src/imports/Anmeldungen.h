#pragma once

#include <string>
#include <vector>

#include "core/Records.h"
#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"

namespace korvane {

class CKVDoc;

// What the registration import does with one row of the list.
enum class AnmeldungAktion {
    Neu,        // a new shooter
    Aendern,    // a shooter with the licence is in the competition; fields differ
    Gleich,     // a shooter with the licence is in the competition, nothing differs
    Abgelehnt,  // not imported; `grund` says why
};

struct AnmeldungZeile {
    int zeile = 0;  // line or row of the list
    AnmeldungAktion aktion = AnmeldungAktion::Abgelehnt;
    std::string anzeigeName;  // "Muster Anna", UTF-8
    // Why a row is refused, which fields differ ("Name: Meier → Meyer"), or what the
    // import decided for the user (course from age, section to be created); UTF-8,
    // parts separated by "; ".
    std::string grund;
    _schuetze schuetze;    // the record as it will be written; id of the existing one
    int neueSektion = -1;  // index into neueSektionen when the section is created
    int neueGruppe = -1;   // index into neueGruppen when the group is created
};

// A group the import creates; its section is an existing id or a new section's index.
struct NeueGruppe {
    _gruppe gruppe;
    int neueSektion = -1;
};

// The preview of a registration import: every data row with its action, and the
// sections and groups that the rows name and the competition does not hold yet.
struct AnmeldungenVorschau {
    std::vector<AnmeldungZeile> zeilen;
    std::vector<_sektion> neueSektionen;
    std::vector<NeueGruppe> neueGruppen;

    int Anzahl(AnmeldungAktion aktion) const;
    // "12 neue Schützen, 3 geändert, 1 unverändert, 2 abgelehnt; 1 neue Sektion".
    std::string Zusammenfassung() const;
};

// Computes the preview from the list and its mapping without changing the document.
// A row needs a name; a licence, birth date or course given must be valid. A licence
// already in the competition updates that shooter's mapped fields; a licence twice in
// the list refuses the later row. The section comes from the section column (by name
// without regard to case, or by club number), else from the master record's
// memberships; a missing one is created. A course missing is taken from the age in the
// event's year, as the shooter dialog does.
AnmeldungenVorschau BerechneAnmeldungen(const CKVDoc& doc, const Tabelle& tabelle,
                                        const Zuordnung& zuordnung);

// Writes the preview into the document it was computed on: the new sections and groups,
// the new shooters, the changed fields; then the counts and results of every section
// and group touched. Returns the number of shooters added or changed.
int WendeAnmeldungenAn(CKVDoc& doc, const AnmeldungenVorschau& vorschau);

// The preview as text, one line a row in list order, then the summary: what the
// command-line tool prints.
std::string AnmeldungenText(const AnmeldungenVorschau& vorschau);
const char* AktionText(AnmeldungAktion aktion);

}  // namespace korvane
