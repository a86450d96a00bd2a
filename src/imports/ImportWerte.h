#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace korvane {

class CKVDoc;

// The cell rules the imports share.

// A date as lists write it: "dd.mm.yyyy" (also d.m.yy), "yyyy-mm-dd" (a time after it is
// ignored), an Excel date number (61 and above: the days since 30.12.1899, a fraction of
// a day ignored), or a year of birth alone ("2012", read as 1 January). A day or month
// outside the calendar gives nullopt, as does any other text.
std::optional<DateTime> ImportDatum(std::string_view text);
// True when the text was a year alone.
bool IstNurJahrgang(std::string_view text);

// A whole number of decimal digits alone (no sign, no other characters), at most
// 2,147,483,647; nullopt otherwise.
std::optional<int> ImportZahl(std::string_view text);

// A cell or name quoted for a message: „text“.
std::string Angefuehrt(std::string_view text);

// A record text (Windows-1252) as records are matched by name: without surrounding
// blanks, the letters with a case pair in lower case ("  MÜLLER " matches "müller").
std::string VergleichsText(std::string_view record);

// A course as the previews show it: as the lists do ("Kurs 3", "U15", "Leiter"), "-"
// for none.
std::string KursAnzeige(int kurs);

// One row of a preview as the command-line tool prints it: "Zeile 4: neu – Muster Anna"
// followed by `werte` as it stands (": 0 → 95", or nothing) and " (grund)" where there is
// a reason. A row without a name leaves out " – name".
std::string VorschauZeile(std::string_view herkunft, std::string_view aktion, std::string_view name,
                          std::string_view werte, std::string_view grund);

// After an import wrote `count` shooters: marks the document changed and recounts the
// sections and groups they belong to (or belonged to). Returns `count`; nothing is done
// when it is 0.
int NachImportNeuBerechnen(CKVDoc& doc, int count, const std::set<int>& sektionen,
                           const std::set<int>& gruppen);

}  // namespace korvane
