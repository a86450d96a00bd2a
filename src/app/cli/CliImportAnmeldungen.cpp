/*
 * Adds the import-anmeldungen command to korvane-cli. It loads a competition and reads a CSV or
 * XLSX list through LoadListe, whose guessed column mapping --map can change. It prints the sheet
 * (or the encoding and separator), the mapping and a preview of the registrations. Unless
 * --dry-run is given, WendeAnmeldungenAn applies the preview to the document, and SaveImport
 * writes the competition back or leaves it untouched when nothing changed.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/DocumentFiles.h"
#include "imports/Anmeldungen.h"
#include "imports/ListenDatei.h"
#include "imports/Zuordnung.h"

namespace korvane::cli {
namespace {

constexpr const char* kUsage =
    "import-anmeldungen FILE.krv LIST.csv|.xlsx [--sheet N] [--map 'Lizenz=lizenz,...'] "
    "[--dry-run]";

struct Options {
    std::string krv, liste, map;
    std::optional<size_t> blatt;  // without --sheet, the first sheet with headings
    bool dryRun = false;
};

bool ParseOptions(const std::vector<std::string>& args, Options& o) {
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dry-run") {
            o.dryRun = true;
        } else if (args[i] == "--map" && i + 1 < args.size()) {
            o.map = args[++i];
        } else if (args[i] == "--sheet" && i + 1 < args.size()) {
            // --sheet counts from 1 on the command line but is stored from 0, so --sheet 2 selects
            // index 1; any value below 1 ends parsing with the usage message.
            const int n = ParseIntText(args[++i]);
            if (n < 1) return false;
            o.blatt = static_cast<size_t>(n - 1);
        } else if (args[i].starts_with("--")) {
            return false;
        } else {
            files.push_back(args[i]);
        }
    }
    // Exactly two files are needed: the competition first, then the list.
    if (files.size() != 2) return false;
    o.krv = files[0];
    o.liste = files[1];
    return true;
}

// Reads the competition and the list, prints the preview, and writes the competition
// back (replaced as a whole) unless --dry-run is given or nothing would change.
int RunImportAnmeldungen(const std::vector<std::string>& args) {
    Options o;
    if (!ParseOptions(args, o)) {
        std::fprintf(stderr, "Usage: korvane-cli %s\n", kUsage);
        return 2;
    }
    CliDocument file;
    if (!file.Load(o.krv)) return 1;
    CKVDoc& doc = file.Doc();

    ListenDatei datei;
    Tabelle tabelle;
    Zuordnung zuordnung;
    // When --sheet was absent, LoadListe sets blatt from the file itself. Its nonzero code (1 for
    // an open or read error, 2 for a rejected --map) becomes the exit code.
    if (const int code = LoadListe(o.liste, o.blatt, o.map, datei, tabelle, zuordnung)) return code;
    if (datei.IstMappe())
        std::printf("Blatt: %s\n", datei.Blaetter()[*o.blatt].c_str());
    else
        std::printf("Kodierung: %s, Trennzeichen: %s\n", tabelle.kodierung.c_str(),
                    tabelle.trenner.c_str());
    std::printf("Zuordnung: %s\n", zuordnung.Text().c_str());

    const AnmeldungenVorschau vorschau = BerechneAnmeldungen(doc, tabelle, zuordnung);
    std::fputs(AnmeldungenText(vorschau).c_str(), stdout);
    if (o.dryRun) return 0;
    // WendeAnmeldungenAn gives the number of changes; with zero, SaveImport reports that there is
    // nothing to take over and returns 0 without writing.
    return file.SaveImport(o.krv, WendeAnmeldungenAn(doc, vorschau));
}

const CliRegistration kRegistration({"import-anmeldungen", kUsage,
                                     "import the registrations of a CSV or XLSX list into "
                                     "FILE.krv, after printing what will happen",
                                     RunImportAnmeldungen});

}  // namespace
}  // namespace korvane::cli
