/*
 * Registers the merge command, which plans how the records of OTHER go into FILE, prints every
 * decision of that plan and writes FILE only when no decision stays open. Control runs from the
 * arguments through loading both files, planning, an optional choice for all differing records and
 * the printed text to applying the plan and saving. A dry run stops after the text.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"
#include "imports/Zusammenfuehren.h"

namespace korvane::cli {
namespace {

constexpr const char* kUsage = "merge FILE.krv OTHER.krv [--theirs|--mine] [--dry-run]";

// Prints every decision of merging OTHER into FILE and writes FILE, unless --dry-run is
// given. Differing records need --theirs or --mine: without, nothing is written.
int RunMerge(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    MergeWahl wahl = MergeWahl::Offen;
    bool dryRun = false;
    for (const std::string& a : args) {
        // Only the first of --theirs or --mine is taken; a second one falls through to the "--"
        // branch, so giving both, or one twice, ends in the usage message.
        if (a == "--theirs" && wahl == MergeWahl::Offen)
            wahl = MergeWahl::Ihres;
        else if (a == "--mine" && wahl == MergeWahl::Offen)
            wahl = MergeWahl::Meins;
        else if (a == "--dry-run")
            dryRun = true;
        else if (a.starts_with("--"))
            files.clear(), files.resize(3);  // refused below
        else
            files.push_back(a);
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "Usage: korvane-cli %s\n", kUsage);
        return 2;
    }
    CliDocument file, otherFile;
    if (!file.Load(files[0]) || !otherFile.Load(files[1])) return 1;
    CKVDoc& doc = file.Doc();
    CKVDoc& other = otherFile.Doc();

    MergePlan plan = PlaneZusammenfuehrung(doc, other);
    // The choice goes into the plan before it is printed, so the text already shows the decisions
    // it made.
    if (wahl != MergeWahl::Offen) plan.WaehleAlle(wahl);
    std::fputs(ZusammenfuehrungText(plan).c_str(), stdout);
    // A dry run exits 0 even while decisions are still open.
    if (dryRun) return 0;
    if (plan.Offen() > 0) {
        std::fprintf(stderr,
                     "%d abweichende Datensätze: mit --mine oder --theirs entscheiden. Nichts "
                     "geschrieben.\n",
                     plan.Offen());
        return 1;
    }
    // Writing is skipped when applying the plan took nothing over, so FILE keeps its bytes.
    if (WendeZusammenfuehrungAn(doc, other, plan) == 0) {
        std::printf("Nichts zu übernehmen; %s bleibt unverändert.\n", files[0].c_str());
        return 0;
    }
    if (!file.SaveAs(files[0])) return 1;
    std::printf("Gespeichert: %s\n", files[0].c_str());
    return 0;
}

const CliRegistration kRegistration({"merge", kUsage,
                                     "merge another competition file into FILE.krv, printing "
                                     "every decision",
                                     RunMerge});

}  // namespace
}  // namespace korvane::cli
