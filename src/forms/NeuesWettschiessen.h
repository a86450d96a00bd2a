#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Records.h"

namespace korvane {

class CKVDoc;
class Clock;
class UserPrompt;

// The guided new competition without its widgets: the event data, the award limits and
// the sections chosen from the master data's clubs of the district, and the document
// they make. The widgets (the wizard) only move values in and out.
class NeuesWettschiessenForm {
public:
    // The award limits in the order of the event data dialog: course 1 to 6, then U15.
    static constexpr int kKranzCount = 7;
    static constexpr std::array<const char*, kKranzCount> kKranzNamen = {
        "Kurs 1", "Kurs 2", "Kurs 3", "Kurs 4", "Kurs 5", "Kurs 6", "U15"};

    // The values of a new document: this year (the clock's), the association's award
    // limits, no district, no club.
    explicit NeuesWettschiessenForm(const Clock& clock);

    // What the user chose; the texts are record bytes.
    int bezirk = -1;  // district table index; -1: none chosen
    std::string verein;
    std::string datum;
    int jahr = 0;
    std::array<int, kKranzCount> kranz{};

    // The event data page may be left: a district and the organising club are given.
    // Otherwise the message for what is missing, and false.
    bool CheckEventDaten(UserPrompt& prompt) const;

    // The clubs of the chosen district in the federation's club file at `path`, all of
    // them chosen; the ones read before go. A missing file gives no club and no message;
    // a file the import refuses shows the import's message. The number of clubs found.
    int ReadVereine(const std::string& path, UserPrompt& prompt);
    // The district the clubs were read for (-1: none read yet): when the user goes back
    // and chooses another district, they are read again.
    int VereineBezirk() const { return vereineBezirk_; }
    // The clubs as sections, in the club file's order, and which of them take part.
    const std::vector<_sektion>& Vereine() const { return vereine_; }
    std::vector<bool> gewaehlt;
    void WaehleAlle(bool chosen);
    int GewaehltCount() const;

    // Fills `doc`, which holds the values of a new document: the event data and the
    // chosen clubs as sections, in the club file's order.
    void Apply(CKVDoc& doc) const;

private:
    std::vector<_sektion> vereine_;
    int vereineBezirk_ = -1;
};

}  // namespace korvane
