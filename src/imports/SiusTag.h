#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/WholeFile.h"

namespace korvane {

// The day files of a range with electronic targets: `<date>.csv`, one shot a line;
// `<date>_stl.csv`, the start list; `<date>_mod.csv`, the shots corrected by hand, which
// also stand unchanged in the day file. All are semicolon-separated without headings.

// One shot line's fields that decide whether and how it counts.
struct TagSchuss {
    int startnummer = 0;
    int wert = 0;  // whole rings
    int art = 0;   // 0 sighter, 1 match shot, 8 final shot
    int demo = 0;
    int kennzeichen = 0;  // 1 inserted by hand, 2 to be ignored
    int feuerart = 0;     // the programme
    int protokoll = 0;    // log type: 3 own shot, 10 cross shot, 12 illegal shot
};

// Which shots count, in order: the first rule that matches a shot decides.
struct SchussRegel {
    const char* text;  // as the preview shows it
    bool zaehlt;
    bool (*trifft)(const TagSchuss&);
};
const std::vector<SchussRegel>& SchussRegeln();

// One start number's shots of the programme chosen.
struct TagSchuetze {
    int startnummer = 0;
    int resultat = 0;    // the sum of the counting shots' whole values
    int gezaehlt = 0;    // counting shots
    int korrigiert = 0;  // of them, shots the corrections file names
    std::string lizenz;  // the start list's id number ("" without a start list row)
    std::string name;    // "Name Vorname" from the start list, UTF-8
};

struct TagAuswertung {
    std::vector<TagSchuetze> schuetzen;  // by start number
    std::vector<int> regelTreffer;       // shots per rule of SchussRegeln()
    std::map<int, int> programme;        // fire kind -> match shots, over all programmes
    int unlesbar = 0;                    // lines that are no shot line
    int korrekturenOhneSchuss = 0;       // corrections file lines not in the day file
    std::string kodierung;               // of the start list
};

// Reads the three files' bytes (start list and corrections may be empty) and sums the
// shots of `programm` (the fire kind), or of every programme when it is negative.
TagAuswertung WerteTagAus(std::string_view tag, std::string_view startliste,
                          std::string_view korrekturen, int programm);

// Whether the bytes look like a day file: the first line that holds anything is a shot
// line (a start number and at least 22 semicolon-separated fields), not a heading.
bool IstTagDatei(std::string_view bytes);

// Reads the start list and the corrections beside a day file; a file that is not there
// reads as empty. False with `fehler` set when one is there but cannot be read.
bool LeseBeilagen(const std::string& tagDatei, WholeFile& startliste, WholeFile& korrekturen,
                  std::string& fehler);

// The start list's and corrections' paths beside a day file: "<date>_stl.csv" and
// "<date>_mod.csv" for "<date>.csv".
std::string StartlistePfad(const std::string& tagDatei);
std::string KorrekturenPfad(const std::string& tagDatei);

}  // namespace korvane
