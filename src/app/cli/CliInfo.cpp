/*
 * Adds the info command, which loads a competition and writes InfoText to stdout. The output holds
 * the district name and code, the host club, the date, the year, the seven Kranzlimiten, each
 * section with its club number, and the counts of groups and shooters.
 */
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"

namespace korvane::cli {

namespace {

constexpr const char* kInfoUsage = "info FILE.krv";

// The event data and the sections of a competition, one value a line, for a script or a
// look without the window.
std::string InfoText(const CKVDoc& doc) {
    // When DistrictNameByCode gives an empty name, '-' stands in its place, and the raw code still
    // follows in brackets.
    const std::string bezirk = DistrictNameByCode(doc.county);
    std::string out = "Bezirk: " + (bezirk.empty() ? std::string("-") : bezirk) + " (" +
                      RecordToUtf8(doc.county) + ")\n";
    out += "Durchführender Verein: " + RecordToUtf8(doc.verein) + "\n";
    out += "Datum: " + RecordToUtf8(doc.datum) + "\n";
    out += Format("Jahr: %d\n", doc.jahr);
    out += Format(
        "Kranzlimiten: Kurs 1 %d, Kurs 2 %d, Kurs 3 %d, Kurs 4 %d, Kurs 5 %d, Kurs 6 "
        "%d, U15 %d\n",
        doc.kranzkurs1, doc.kranzkurs2, doc.kranzkurs3, doc.kranzkurs4, doc.kranzkurs5,
        doc.kranzkurs6, doc.kranzkursjj);
    out += Format("Sektionen: %zu\n", doc.SektionCount());
    for (const auto& s : doc.Sektionen()) {
        out += "  " + RecordToUtf8(s->name);
        // A section without a club number shows its name alone.
        if (!s->vereinsnummer.empty()) out += " (" + RecordToUtf8(s->vereinsnummer) + ")";
        out += "\n";
    }
    out += Format("Gruppen: %zu\nSchützen: %zu\n", doc.GruppeCount(), doc.SchuetzeCount());
    return out;
}

int RunInfo(const std::vector<std::string>& args) {
    // An empty argument or one starting with '-' is taken for a misplaced option, not a file.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        std::fprintf(stderr, "Usage: korvane-cli %s\n", kInfoUsage);
        return 2;
    }
    CliDocument file;
    if (!file.Load(args[0])) return 1;
    const std::string out = InfoText(file.Doc());
    // Written by its size, so the text is not cut at an embedded zero byte.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

const CliRegistration kInfo{{
    "info",
    kInfoUsage,
    "print the event data and the sections of a data file",
    RunInfo,
}};

}  // namespace

}  // namespace korvane::cli
