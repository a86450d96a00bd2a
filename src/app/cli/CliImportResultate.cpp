/*
 * Adds the import-resultate command. Results come either from a list file (CSV or XLSX, read by
 * LoadListe, with a guessed mapping that --map can change) or, with --format tag, from a day file
 * plus the files LeseBeilagen reads beside it. Preview builds a ResultateVorschau from either
 * source. The run then optionally confirms every entry with --force and prints the preview. Unless
 * --dry-run is given, it saves the applied changes back into the same competition file through
 * SaveImport.
 */
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/WholeFile.h"
#include "files/DocumentFiles.h"
#include "imports/ImportWerte.h"
#include "imports/ListenDatei.h"
#include "imports/ResultatImport.h"
#include "imports/SiusTag.h"

namespace korvane::cli {
namespace {

constexpr const char* kUsage =
    "import-resultate FILE.krv SOURCE [--format liste|tag] [--map MAP] [--programm N] "
    "[--startnummer NR=LIZENZ,...] [--force] [--dry-run]";

struct Options {
    std::string krv, quelle, map;
    // Start number to licence, filled by --startnummer and used only by the day-file preview.
    std::map<int, int> startnummern;
    bool tag = false, force = false, dryRun = false;
    // Stays -1 without --programm; the value goes unchanged to WerteTagAus.
    int programm = -1;
};

// "12=4711,13=4712": start numbers to licences.
bool ParseStartnummern(std::string_view text, std::map<int, int>& out) {
    // Splits on commas, then each part at its first '='; "12=4711,13=4712" gives 12→4711 and
    // 13→4712. A trailing comma just ends the loop, but an empty part between two commas has no
    // '=' and fails. A side that ImportZahl cannot read also fails, and a repeated start number
    // keeps its last licence.
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) return false;
        const std::optional<int> nr = ImportZahl(part.substr(0, eq));
        const std::optional<int> lizenz = ImportZahl(part.substr(eq + 1));
        if (!nr || !lizenz) return false;
        out[*nr] = *lizenz;
    }
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, Options& o) {
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool value = i + 1 < args.size();
        if (a == "--dry-run") {
            o.dryRun = true;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--format" && value) {
            const std::string& f = args[++i];
            // Only liste and tag are accepted; liste, like leaving the option out, keeps tag
            // false.
            if (f != "liste" && f != "tag") return false;
            o.tag = f == "tag";
        } else if (a == "--map" && value) {
            o.map = args[++i];
        } else if (a == "--programm" && value) {
            const std::optional<int> n = ImportZahl(args[++i]);
            if (!n) return false;
            o.programm = *n;
        } else if (a == "--startnummer" && value) {
            // --startnummer may be given more than once; every occurrence adds to the same map.
            if (!ParseStartnummern(args[++i], o.startnummern)) return false;
        } else if (a.starts_with("--")) {
            return false;
        } else {
            files.push_back(a);
        }
    }
    // Exactly two files are needed: the competition first, then the source.
    if (files.size() != 2) return false;
    o.krv = files[0];
    o.quelle = files[1];
    return true;
}

bool Preview(const Options& o, const CKVDoc& doc, ResultateVorschau& vorschau) {
    std::string fehler;
    if (o.tag) {
        WholeFile tag, stl, mod;
        // A read error of the day file is printed as the load message, with carriage returns
        // removed.
        if (const int error = tag.Read(o.quelle)) {
            std::fprintf(stderr, "%s\n",
                         WithoutCarriageReturns(FileErrorMessage(FileAction::Load, o.quelle, error))
                             .c_str());
            return false;
        }
        // LeseBeilagen reads, from the day file's path, the two companion files into stl and mod,
        // or gives the reason in fehler.
        if (!LeseBeilagen(o.quelle, stl, mod, fehler)) {
            std::fprintf(stderr, "%s\n", WithoutCarriageReturns(fehler).c_str());
            return false;
        }
        // The rules taken from the day file are printed before the result preview is built from
        // them.
        const TagAuswertung t = WerteTagAus(tag.View(), stl.View(), mod.View(), o.programm);
        std::fputs(TagRegelnText(t).c_str(), stdout);
        vorschau = BerechneResultateAusTag(doc, t, o.startnummern);
        return true;
    }
    ListenDatei datei;
    Tabelle tabelle;
    Zuordnung zuordnung;
    // There is no --sheet here, so LoadListe always picks the sheet itself.
    std::optional<size_t> blatt;
    // Any nonzero code of LoadListe, a rejected --map included, becomes false and thus exit code
    // 1; import-anmeldungen passes the code on instead.
    if (LoadListe(o.quelle, blatt, o.map, datei, tabelle, zuordnung)) return false;
    std::printf("Zuordnung: %s\n", zuordnung.Text().c_str());
    vorschau = BerechneResultateAusListe(doc, tabelle, zuordnung);
    return true;
}

// Prints the preview (conflicts first) and writes the new results, and the conflicts
// too with --force, unless --dry-run is given.
int RunImportResultate(const std::vector<std::string>& args) {
    Options o;
    if (!ParseOptions(args, o)) {
        std::fprintf(stderr, "Usage: korvane-cli %s\n", kUsage);
        return 2;
    }
    CliDocument file;
    if (!file.Load(o.krv)) return 1;
    CKVDoc& doc = file.Doc();
    ResultateVorschau vorschau;
    if (!Preview(o, doc, vorschau)) return 1;
    // Confirming every entry makes the conflicts count as accepted, so they are written too; it
    // happens before the preview text is printed.
    if (o.force) vorschau.BestaetigeAlle();
    std::fputs(ResultateText(vorschau).c_str(), stdout);
    if (o.dryRun) return 0;
    // With zero changes from WendeResultateAn, the file is left as it was.
    return file.SaveImport(o.krv, WendeResultateAn(doc, vorschau));
}

const CliRegistration kRegistration({"import-resultate", kUsage,
                                     "import results from a list or a range's day file into "
                                     "FILE.krv, after printing what will happen",
                                     RunImportResultate});

}  // namespace
}  // namespace korvane::cli
