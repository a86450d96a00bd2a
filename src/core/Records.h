#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace korvane {

// Texts in the records are Windows-1252 bytes, exactly as the data file needs them.

// Course codes of a shooter.
enum : int {
    kKursNone = 0,
    kKursJugend = 7,  // "U15"
    kKursLeiter = 10,
};

struct _sektion {
    int id = 0;
    std::string name;
    std::string vereinsnummer;
    int kursbestand = 0;
    int wettkampf = 0;
    int zaehlresultate = 0;
    std::string leitername;
    std::string leiterstrasse;
    std::string leiterort;
    std::string leitertelefon;
    std::string leiteremail;
    int oppoints = 0;
    int fspoints = 0;
    int wspoints = 0;
    double resultat = 0.0;
    int flags = 0;

    bool operator==(const _sektion&) const = default;
};

struct _gruppe {
    static constexpr int kFlagJugend = 1;  // complete with three members instead of four

    int id = 0;
    int sektion = 0;
    std::string name;
    int punkte = 0;
    int hoechstresultat = 0;
    int zweitresultat = 0;  // the second to fourth results live in memory only
    int drittresultat = 0;
    int viertresultat = 0;
    bool vollstaendig = false;
    int flags = 0;

    bool IsJugend() const { return (flags & kFlagJugend) != 0; }
    bool operator==(const _gruppe&) const = default;
};

struct _schuetze {
    static constexpr int kFlagWeiblich = 1;
    static constexpr int kFlagU15 = 2;

    int id = 0;
    int lizenz = 0;
    int sektion = 0;
    int gruppe = 0;
    std::string name;
    std::string vorname;
    DateTime birthdate;
    int kurs = 0;
    int punkte = 0;
    int tiefschuss = 0;
    int flags = 0;

    bool IsWeiblich() const { return (flags & kFlagWeiblich) != 0; }
    // Year of birth as the printed lists use it; -1 without a valid date.
    int Jahrgang() const { return birthdate.valid ? birthdate.year : -1; }
    bool operator==(const _schuetze&) const = default;
};

// One club membership of a person in the federation's shooter file.
struct _verein {
    std::string verein;
    std::string kategorie;
    std::string taetigkeit;
    bool jskursteilnehmer = false;
};

// One person of the federation's shooter file (never stored in the competition file).
struct _stammdaten {
    int32_t adressnummer = 0;
    std::string nachname;
    std::string vorname;
    std::string strasse;
    std::string plzort;
    std::string telefonp;
    std::string telefonm;
    std::string emailp;
    DateTime geburtsdatum;
    bool weiblich = false;
    std::vector<_verein> vereine;
};

}  // namespace korvane
