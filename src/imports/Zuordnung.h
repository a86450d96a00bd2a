#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imports/Tabelle.h"

namespace korvane {

class SettingsStore;

// What a column of an imported list holds.
enum class Feld : int {
    Keins,
    Lizenz,
    Name,
    Vorname,
    Geburtsdatum,
    Geschlecht,
    Sektion,
    Kurs,
    Gruppe,
    Resultat,
    Tiefschuss,
};
inline constexpr int kFeldAnzahl = 11;

// The field's word in a mapping text ("lizenz"), and its heading in the window ("Lizenz").
const char* FeldWort(Feld feld);
const char* FeldTitel(Feld feld);
std::optional<Feld> FeldAusWort(std::string_view wort);

// The field a column heading names ("Lizenz-Nr.", "Jahrgang", "Verein"), Keins when none.
Feld FeldAusUeberschrift(std::string_view ueberschrift);

// Which field each column of a list holds, and whether its first row holds the headings.
struct Zuordnung {
    bool kopfzeile = false;
    std::vector<Feld> spalten;
    std::vector<std::string> ueberschriften;  // the first row's texts ("" without headings)

    // Gives the column the field; a field goes to one column, so the column that held it
    // before gives it up.
    void Setze(size_t spalte, Feld feld);
    // The first column holding the field; nullopt when none does.
    std::optional<size_t> SpalteVon(Feld feld) const;
    // The column names as the window and the mapping text use them: the heading, or the
    // column letter without one.
    std::string SpaltenTitel(size_t spalte) const;
    // "Lizenz=lizenz,Name=name,..." for every mapped column, the form of --map and of
    // the remembered mapping.
    std::string Text() const;
    // Sets the fields a mapping text names (by heading, without regard to case, or by
    // column letter); "-" or "keins" clears one. False with `fehler` naming the first part
    // that names no column or no field.
    bool WendeTextAn(std::string_view text, std::string& fehler);
};

// The mapping guessed from the first row: it is the heading row when a heading names a
// field; each field goes to the first column that names it.
Zuordnung RateZuordnung(const Tabelle& tabelle);

// The mapping the user chose last for a list with the same headings, if any, replaces
// the guessed one; Merke stores the chosen one.
void ErinnereZuordnung(const SettingsStore& settings, Zuordnung& zuordnung);
void MerkeZuordnung(SettingsStore& settings, const Zuordnung& zuordnung);

}  // namespace korvane
