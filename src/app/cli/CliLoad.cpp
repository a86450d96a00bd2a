/*
 * CliDocument binds a document, a ConsolePrompt and a FileContext on the system clock, so that
 * each command can load, report on and save one competition. Commands call Load first, then SaveAs
 * or SaveImport, which save through the same context. LoadListe opens and reads a list file for
 * the import commands and guesses its column mapping.
 */
#include "cli/CliLoad.h"

#include <cstdio>

#include "core/Clock.h"
#include "core/Text.h"

namespace korvane::cli {

CliDocument::CliDocument(FILE* messages, PromptAnswer answer)
    : prompt_(messages, answer), context_{doc_, prompt_, SystemClock::Instance()} {}

bool CliDocument::Load(const std::string& path, bool wholeFileOnly) {
    context_.wholeFileOnly = wholeFileOnly;
    // The prompt's message count shows whether LoadFile already told the reason; only a failure
    // without any message gets the generic text about an empty file.
    const int before = prompt_.Count();
    if (!LoadFile(context_, path)) {
        if (prompt_.Count() == before)
            std::fprintf(stderr, "Dateifehler\nDie Datei ist leer:\n%s\n", path.c_str());
        return false;
    }
    // Shortened texts and an early stop still count as a successful load; both are only reported
    // on stderr as warnings.
    if (const size_t shortened = context_.report.textsShortened)
        std::fprintf(stderr, "Warnung: %s\n", ShortenedTextsText(shortened).c_str());
    // Every command goes on with what was read, and the user hears that it is not all.
    if (context_.report.stoppedEarlyAt)
        std::fprintf(
            stderr, "Warnung: %s\n",
            WithoutCarriageReturns(IncompleteFileText(path, *context_.report.stoppedEarlyAt, doc_))
                .c_str());
    return true;
}

bool CliDocument::SaveAs(const std::string& path) {
    // Setting the path first makes SaveFile write to the new file, and the document keeps that
    // path afterwards.
    doc_.SetFilePath(path);
    return SaveFile(context_);
}

int CliDocument::SaveImport(const std::string& path, int changed) {
    if (changed == 0) {
        std::printf("Nichts zu übernehmen; %s bleibt unverändert.\n", path.c_str());
        return 0;
    }
    if (!SaveAs(path)) return 1;
    std::printf("Gespeichert: %s\n", path.c_str());
    return 0;
}

int LoadListe(const std::string& path, std::optional<size_t>& blatt, const std::string& map,
              ListenDatei& datei, Tabelle& tabelle, Zuordnung& zuordnung) {
    std::string fehler;
    const bool offen = datei.Oeffnen(path, fehler);
    // Without --sheet, the file names its own list sheet, and blatt keeps that choice for the
    // caller.
    if (offen && !blatt) blatt = datei.ListenBlatt();
    // A failed open or read prints the reason and gives 1; a --map text that WendeTextAn rejects
    // gives 2, the same code as a usage error.
    if (!offen || !datei.Lese(blatt.value_or(0), tabelle, fehler)) {
        std::fprintf(stderr, "%s\n", WithoutCarriageReturns(fehler).c_str());
        return 1;
    }
    zuordnung = RateZuordnung(tabelle);
    if (!zuordnung.WendeTextAn(map, fehler)) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        return 2;
    }
    return 0;
}

}  // namespace korvane::cli
