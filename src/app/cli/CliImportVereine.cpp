/*
 * Adds the import-vereine command. It loads IN, creates sections from the club CSV through
 * ImportVereine while counting them, and saves the document as OUT before printing the count. A
 * wrong number of arguments gives 2, and a failed load, import, path check or save gives 1.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/FileIdentity.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"
#include "masterdata/MasterData.h"

namespace korvane::cli {
namespace {

constexpr const char* kUsage = "import-vereine IN.krv ruv-vereine.csv OUT.krv";

int RunImportVereine(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: korvane-cli %s\n", kUsage);
        return 2;
    }
    const std::string& in = args[0];
    const std::string& csv = args[1];
    const std::string& out = args[2];

    CliDocument file;
    if (!file.Load(in)) return 1;
    CKVDoc& doc = file.Doc();
    ConsolePrompt& prompt = file.Prompt();

    int count = 0;
    // Any result other than kImportOk stops before OUT is touched.
    if (ImportVereine(doc, csv, count, prompt) != kImportOk) {
        std::fprintf(stderr, "Fehler beim Erstellen der Sektionen!\n");
        return 1;
    }

    // OUT may be IN (the sections added to it), never the club file.
    if (const int error = InputAsOutputError(out, csv)) {
        TellFileError(prompt, FileAction::Save, out, error);
        return 1;
    }
    // The path check comes after the import, so a rejected OUT leaves the added sections only in
    // memory; nothing is written.
    if (!file.SaveAs(out)) return 1;
    std::printf("%d Sektionen eingelesen und erstellt\n", count);
    return 0;
}

const CliRegistration kRegistration({"import-vereine", kUsage,
                                     "create the sections of IN's district from the club "
                                     "file and save OUT",
                                     RunImportVereine});

}  // namespace
}  // namespace korvane::cli
