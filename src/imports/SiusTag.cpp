/*
 * Evaluates a range's day file of shots. Each line is split into fields, checked, and matched
 * against the ordered SchussRegeln, and the counting shots are summed per start number. The
 * corrections file's lines are compared verbatim with the day file's lines to count corrected
 * shots. The start list then supplies each start number's licence and name. IstTagDatei tells a
 * day file from a list by its first filled line, and the path helpers name the two side files that
 * LeseBeilagen reads.
 */
#include "imports/SiusTag.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <cerrno>

#include "core/FileErrors.h"
#include "core/Text.h"
#include "imports/Tabelle.h"
#include "masterdata/CsvText.h"

namespace korvane {

namespace {

// Field positions of a shot line and of a start list line.
enum : size_t {
    // Field positions counting from 0: this block is for a shot line, the next enum for a start
    // list line.
    kStartnummer = 0,
    kWert = 1,
    kArt = 2,
    kDemo = 13,
    kKennzeichen = 16,
    kFeuerart = 19,
    kProtokoll = 21,
    kShotFields = 28,
};
enum : size_t { kIdNummer = 0, kStlStartnummer = 1, kStlName = 2, kStlVorname = 3 };
// A line with fewer fields stops before the log type: it is no shot line.
constexpr size_t kMinShotFields = kProtokoll + 1;

constexpr int kArtWertung = 1;
constexpr int kMaxSchusswert = 100;
constexpr int kArtProbe = 0;
constexpr int kArtFinal = 8;
constexpr int kVonHandEingefuegt = 1;
constexpr int kZuIgnorieren = 2;
constexpr int kKreuzschuss = 10;
constexpr int kUnerlaubt = 12;

// After trimming, accepts an optional leading minus followed by at least one digit. "12" and "-3"
// pass; "-", "" and "1.5" fail.
bool IsDigitsOrSign(std::string_view f) {
    f = Trim(f);
    if (!f.empty() && f[0] == '-') f.remove_prefix(1);
    return !f.empty() &&
           std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Strips any run of trailing CR and LF, so both line end styles give the same text.
std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

const std::vector<SchussRegel>& SchussRegeln() {
    // Built once, and the order is the rule: the first match decides. The last rule matches
    // everything, so every shot falls to exactly one rule. Example: a match shot (kind 1) with
    // mark 2 stops at "zu ignorieren" and does not count.
    static const std::vector<SchussRegel> rules = {
        {"Probeschuss (Schussart 0)", false, [](const TagSchuss& s) { return s.art == kArtProbe; }},
        {"Finalschuss (Schussart 8)", false, [](const TagSchuss& s) { return s.art == kArtFinal; }},
        {"zu ignorieren (Kennzeichen 2)", false,
         [](const TagSchuss& s) { return s.kennzeichen == kZuIgnorieren; }},
        {"Demo-Schuss", false, [](const TagSchuss& s) { return s.demo != 0; }},
        {"Kreuzschuss (Protokolltyp 10)", false,
         [](const TagSchuss& s) { return s.protokoll == kKreuzschuss; }},
        // Rows changed by hand also carry this log type: those count.
        {"unerlaubter Schuss (Protokolltyp 12), nicht von Hand eingefügt", false,
         [](const TagSchuss& s) {
             return s.protokoll == kUnerlaubt && s.kennzeichen != kVonHandEingefuegt;
         }},
        {"Wertungsschuss (Schussart 1), auch von Hand eingefügt", true,
         [](const TagSchuss& s) { return s.art == kArtWertung; }},
        {"andere Schussart", false, [](const TagSchuss&) { return true; }},
    };
    return rules;
}

bool IstTagDatei(std::string_view bytes) {
    std::vector<std::string_view> f;
    while (!bytes.empty()) {
        // Blank lines are skipped; the first filled line decides, and the return ends the loop
        // there.
        const std::string_view line = Trim(WithoutLineEnd(NextLine(bytes)));
        if (line.empty()) continue;
        SplitFields(line, f, kShotFields + 1);
        // Needs at least kMinShotFields (22) fields and a numeric first field; a heading line
        // fails the numeric test.
        return f.size() >= kMinShotFields && IsDigitsOrSign(f[kStartnummer]);
    }
    return false;
}

bool LeseBeilagen(const std::string& tagDatei, WholeFile& startliste, WholeFile& korrekturen,
                  std::string& fehler) {
    // The start list is read first, and an error there returns before the corrections are read.
    // ENOENT means the file is absent and is no error.
    for (const auto& [path, file] : {std::pair{StartlistePfad(tagDatei), &startliste},
                                     std::pair{KorrekturenPfad(tagDatei), &korrekturen}}) {
        const int error = file->Read(path);
        if (error != 0 && error != ENOENT) {
            fehler = FileErrorMessage(FileAction::Load, path, error);
            return false;
        }
    }
    return true;
}

std::string StartlistePfad(const std::string& tagDatei) {
    const size_t dot = tagDatei.rfind('.');
    const size_t slash = tagDatei.rfind('/');
    // A dot counts as the extension's only when it follows the last slash. So "dir/tag.csv" gives
    // "dir/tag_stl.csv", and "dir.x/tag" gives "dir.x/tag_stl".
    const size_t end = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                           ? tagDatei.size()
                           : dot;
    return tagDatei.substr(0, end) + "_stl" + tagDatei.substr(end);
}

std::string KorrekturenPfad(const std::string& tagDatei) {
    std::string p = StartlistePfad(tagDatei);
    // Swaps the last "_stl" found, so "tag.csv" gives "tag_mod.csv".
    const size_t at = p.rfind("_stl");
    return p.replace(at, 4, "_mod");
}

TagAuswertung WerteTagAus(std::string_view tag, std::string_view startliste,
                          std::string_view korrekturen, int programm) {
    TagAuswertung out;
    const std::vector<SchussRegel>& rules = SchussRegeln();
    out.regelTreffer.assign(rules.size(), 0);

    // The corrected lines, as they stand (without their line end).
    std::unordered_set<std::string_view> corrected;
    // Correction lines are trimmed and stripped exactly like the day file's lines below, so the
    // two compare verbatim.
    for (std::string_view rest = korrekturen; !rest.empty();) {
        const std::string_view line = Trim(WithoutLineEnd(NextLine(rest)));
        if (!line.empty()) corrected.insert(line);
    }
    std::unordered_set<std::string_view> correctedSeen;

    std::unordered_map<int, TagSchuetze> byStart;
    std::vector<std::string_view> f;
    for (std::string_view rest = tag; !rest.empty();) {
        const std::string_view line = Trim(WithoutLineEnd(NextLine(rest)));
        if (line.empty()) continue;
        SplitFields(line, f, kShotFields + 1);
        // Too few fields, or a start number or kind that is not a whole number, makes the line
        // unreadable.
        if (f.size() < kMinShotFields || !IsDigitsOrSign(f[kStartnummer]) ||
            !IsDigitsOrSign(f[kArt])) {
            ++out.unlesbar;
            continue;
        }
        TagSchuss s;
        s.startnummer = ParseIntText(f[kStartnummer]);
        s.wert = ParseIntText(f[kWert]);
        s.art = ParseIntText(f[kArt]);
        s.demo = ParseIntText(f[kDemo]);
        s.kennzeichen = ParseIntText(f[kKennzeichen]);
        s.feuerart = ParseIntText(f[kFeuerart]);
        s.protokoll = ParseIntText(f[kProtokoll]);
        // No target gives more than 100 rings a shot (the 100-ring targets): a value
        // beyond is no shot, and the sums stay within their numbers.
        if (s.wert < 0 || s.wert > kMaxSchusswert) {
            ++out.unlesbar;
            continue;
        }
        // Programmes are counted before the filter, so the map covers every programme whatever is
        // chosen.
        if (s.art == kArtWertung) ++out.programme[s.feuerart];
        if (programm >= 0 && s.feuerart != programm) continue;
        size_t rule = 0;
        while (!rules[rule].trifft(s)) ++rule;
        ++out.regelTreffer[rule];
        // The entry is made before the counting test, so a start number with only non-counting
        // shots still appears, with gezaehlt 0.
        TagSchuetze& t = byStart[s.startnummer];
        t.startnummer = s.startnummer;
        if (!rules[rule].zaehlt) continue;
        t.resultat += s.wert;
        ++t.gezaehlt;
        // Only a counting shot of the chosen programme marks a correction as seen. A correction
        // whose line is filtered out or does not count adds to korrekturenOhneSchuss. An identical
        // line that appears twice in the day file counts as corrected twice.
        if (!corrected.empty() && corrected.count(line)) {
            ++t.korrigiert;
            correctedSeen.insert(line);
        }
    }
    out.korrekturenOhneSchuss = 0;
    for (std::string_view c : corrected) out.korrekturenOhneSchuss += !correctedSeen.count(c);

    const Tabelle stl = LeseCsvTabelle(startliste);
    out.kodierung = stl.kodierung;
    for (const TabellenZeile& z : stl.zeilen) {
        // Skips start list rows without a numeric start number, and rows whose start number had no
        // shot of the chosen programme. A start number listed twice takes the later row.
        if (!IsDigitsOrSign(Zelle(z, kStlStartnummer))) continue;
        const int nummer = ParseIntText(Zelle(z, kStlStartnummer));
        auto it = byStart.find(nummer);
        if (it == byStart.end()) continue;
        it->second.lizenz = Zelle(z, kIdNummer);
        it->second.name = std::string(Trim(Zelle(z, kStlName) + " " + Zelle(z, kStlVorname)));
    }
    for (auto& [nummer, t] : byStart) out.schuetzen.push_back(std::move(t));
    // The map's order is arbitrary, so the shooters are sorted by start number.
    std::sort(
        out.schuetzen.begin(), out.schuetzen.end(),
        [](const TagSchuetze& a, const TagSchuetze& b) { return a.startnummer < b.startnummer; });
    return out;
}

}  // namespace korvane
