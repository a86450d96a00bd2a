#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvane {

class CKVDoc;
class Clock;
struct _schuetze;

// A shooter as a station sees him after typing his licence; program texts (UTF-8).
struct StationSchuetze {
    int lizenz = 0;
    std::string name;
    std::string sektion;
    std::string kurs;
    int punkte = 0;
    int tiefschuss = 0;
    bool neu = false;    // not in the file yet: he joins it from the master data
    std::string bisher;  // "87 Punkte, von Tisch 1 um 10:32"; empty without a result
};

// One entry a station sends: the licence, the result and the low shot as numbers (the
// service checked their digits), the questions the station answered with yes, and
// whether it corrects its own last entry.
struct StationEintrag {
    int lizenz = 0;
    int punkte = 0;
    int tiefschuss = 0;
    std::vector<std::string> bestaetigt;
    bool korrektur = false;
};

// A question the station must answer before the entry is saved. `key` names the
// question together with the state it asks about: a "yes" given to an older state (a
// result another station entered since) does not answer the new question.
struct StationFrage {
    std::string key;
    std::string text;
};

// One line of a station's last entries.
struct StationZeile {
    int lizenz = 0;
    std::string name;
    std::string sektion;
    std::string resultat;
    std::string zeit;
};

// The entry rules of the fast entry for the stations, on the document's thread: the
// licence finds the shooter of the file or of the master data; the same questions (no
// course, a result above 100, a shooter entered twice, a result replaced) are asked with
// the old value, who entered it and when; two stations entering the same shooter are
// never silently overwritten, the second sees the first. The book remembers who entered
// each result this session; a result that changed since (undone, or typed at the PC)
// counts as the PC's.
class StationBook {
public:
    explicit StationBook(const Clock& clock);

    struct Lookup {
        bool found = false;
        StationSchuetze schuetze;
        std::string fehler;
    };
    Lookup Nachschlagen(CKVDoc& doc, int lizenz) const;

    struct Result {
        enum Status { kGespeichert, kFrage, kFehler } status = kFehler;
        std::vector<StationFrage> fragen;
        std::string meldung;   // the error, or what was saved ("Muster Hans: 87")
        std::string stepName;  // "Resultat von Tisch 2: Muster Hans"
        bool changed = false;  // the document changed (a step to record)
    };
    // Checks and, once every question is answered, writes the entry into the document.
    Result Eintragen(CKVDoc& doc, int stationId, const std::string& station,
                     const StationEintrag& eintrag);

    // The station's entries, newest first (the last kMaxZeilen).
    std::vector<StationZeile> LetzteEintraege(CKVDoc& doc, int stationId) const;
    // The licence of the station's last entry, 0 before its first.
    int LetzteLizenz(int stationId) const;

    // The document was replaced: nothing known about who entered what.
    void Clear();

    static constexpr size_t kMaxZeilen = 10;

private:
    // Who entered a shooter's result this session, and what it was.
    struct Herkunft {
        int stationId = 0;
        int lizenz = 0;
        std::string station;
        std::string zeit;
        int punkte = 0;
        int tiefschuss = 0;
        uint64_t nummer = 0;
    };
    // The entry still standing for this shooter; null when the result changed since.
    const Herkunft* Stehend(const _schuetze& s) const;
    std::string Bisher(const _schuetze& s) const;
    StationSchuetze Anzeige(CKVDoc& doc, const _schuetze& s, bool neu) const;
    std::vector<StationFrage> Fragen(const _schuetze& s, int stationId,
                                     const StationEintrag& e) const;
    std::string Uhrzeit() const;

    const Clock& clock_;
    std::map<int, Herkunft> herkunft_;           // by shooter id
    std::map<int, std::vector<int>> eintraege_;  // by station: shooter ids, newest first
    uint64_t nummer_ = 0;
};

}  // namespace korvane
