#pragma once

#include <string>
#include <vector>

namespace korvane {

class CKVDoc;

// Merging another competition file (a second PC's, or a club's) into the open one.
// Sections match by name (without regard to case and surrounding blanks), groups by
// section and name, shooters by licence, else by name, first name and birth date.

enum class MergeArt { Sektion, Gruppe, Schuetze };
enum class MergeAktion { Neu, Gleich, Abweichend };
enum class MergeWahl { Offen, Meins, Ihres };

struct MergeFeld {
    std::string feld;   // "Resultat", "Name", ...
    std::string meins;  // UTF-8, as the lists show it
    std::string ihres;
};

struct MergeEintrag {
    MergeArt art = MergeArt::Schuetze;
    MergeAktion aktion = MergeAktion::Neu;
    std::string bezeichnung;        // "Schütze Meier Hans (Lizenz 111)"
    std::vector<MergeFeld> felder;  // the differing fields
    bool resultatKonflikt = false;  // both sides entered different results
    bool resultatNurIhres = false;  // only the other file has a result: it is taken
    MergeWahl wahl = MergeWahl::Offen;
    int meineId = 0;  // the matched record of the open file; 0 for a new one
    int ihreId = 0;
};

struct MergePlan {
    std::vector<MergeEintrag> eintraege;  // sections, then groups, then shooters

    int Anzahl(MergeAktion aktion) const;
    // Differing records without a choice yet.
    int Offen() const;
    // Chooses for every differing record.
    void WaehleAlle(MergeWahl wahl);
    // "2 neu, 5 gleich, 1 abweichend (1 offen)".
    std::string Zusammenfassung() const;
};

// The plan of merging `theirs` into `mine`, without changing either. A result entered
// on both sides and different is a differing field that is always left to the user;
// a result entered on one side only is taken.
MergePlan PlaneZusammenfuehrung(const CKVDoc& mine, const CKVDoc& theirs);

// Adds the new records with new ids of the open file, takes the other file's fields
// where the user chose so, and recounts every section and group. Records still open
// are left as they are. Returns the records added or changed.
int WendeZusammenfuehrungAn(CKVDoc& mine, const CKVDoc& theirs, const MergePlan& plan);

// Every decision, one line each, and the summary: the report the command-line tool writes.
std::string ZusammenfuehrungText(const MergePlan& plan);

}  // namespace korvane
