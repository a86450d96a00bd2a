/*
 * Registers the stammdaten command, which imports a shooter file into an empty document and prints
 * its master records either as JSON or as a line of counts. Messages name the given path, or the
 * default one when none is given.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/ConsolePrompt.h"
#include "core/AppPaths.h"
#include "core/KVDoc.h"
#include "export/StammdatenJson.h"
#include "masterdata/MasterData.h"

namespace korvane::cli {
namespace {

constexpr const char* kUsage = "stammdaten [FILE.csv] [--json]";

int RunStammdaten(const std::vector<std::string>& args) {
    bool json = false;
    std::string path;
    for (const auto& a : args) {
        if (a == "--json") {
            json = true;
        } else if (path.empty() && !a.empty() && a[0] != '-') {
            path = a;
        } else {
            std::fprintf(stderr, "Usage: korvane-cli %s\n", kUsage);
            return 2;
        }
    }

    CKVDoc doc;
    ConsolePrompt prompt(stderr);
    SystemAppPaths paths;
    // The path goes to ImportStammdaten unchanged, also when empty; `shown` only names the file in
    // the messages.
    const std::string shown = path.empty() ? DefaultStammdatenPath(paths) : path;
    int code = ImportStammdaten(doc, path, prompt, paths);
    if (code != kImportOk) {
        // The file and format errors have been shown; the silent codes get a line here.
        if (code == kImportFileMissing)
            std::fprintf(stderr, "%s: Datei nicht gefunden (Code %d)\n", shown.c_str(), code);
        else if (code == kImportFileEmpty)
            std::fprintf(stderr, "%s: Datei ist leer (Code %d)\n", shown.c_str(), code);
        else
            std::fprintf(stderr, "Code %d\n", code);
        return 1;
    }

    if (json) {
        std::string out = StammdatenToJson(doc);
        std::fwrite(out.data(), 1, out.size(), stdout);
        // A failed flush of stdout, such as a full disk or a closed pipe, turns the exit code into
        // 1 after the JSON is written.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // These count memberships, not persons: one woman in two clubs, a course participant in one of
    // them, adds 1 to weiblich, 2 to memberships and 1 to kursteilnehmer.
    size_t memberships = 0;
    size_t kursteilnehmer = 0;
    size_t weiblich = 0;
    for (const auto& p : doc.Stammdaten()) {
        memberships += p->vereine.size();
        weiblich += p->weiblich ? 1 : 0;
        for (const auto& v : p->vereine) kursteilnehmer += v.jskursteilnehmer ? 1 : 0;
    }
    std::printf(
        "%s\n%zu Personen (%zu weiblich), %zu Mitgliedschaften, davon %zu mit "
        "Kursteilnahme\n",
        shown.c_str(), doc.Stammdaten().size(), weiblich, memberships, kursteilnehmer);
    return 0;
}

const CliRegistration kRegistration({"stammdaten", kUsage,
                                     "read a shooter file (default: Daten/ruv-schuetzen.csv) "
                                     "and print its master records",
                                     RunStammdaten});

}  // namespace
}  // namespace korvane::cli
