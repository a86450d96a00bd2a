#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "export/RanglistenAusgabe.h"
#include "files/DocumentFiles.h"
#include "scoring/Ranglisten.h"

namespace korvane::cli {

namespace {

constexpr const char* kUsage = "rankings FILE.krv [--json]";

// Loads FILE, computes the six rankings and prints them as text tables or, with
// --json, as one JSON object. A file that cannot be loaded: its message on stderr,
// exit 1.
int RunRankings(const std::vector<std::string>& args) {
    std::string path;
    bool json = false;
    bool usable = true;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else if (path.empty() && !arg.empty() && arg[0] != '-')
            path = arg;
        else
            usable = false;
    }
    if (!usable || path.empty()) {
        std::fprintf(stderr, "Usage: korvane-cli %s\n", kUsage);
        return 2;
    }
    CliDocument file;
    if (!file.Load(path)) return 1;
    const CKVDoc& doc = file.Doc();
    const Rankings rankings = ComputeRankings(doc);
    const std::string out = json ? RanglistenJson(doc, rankings) : RanglistenText(doc, rankings);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

const CliRegistration kRankings{{
    "rankings",
    kUsage,
    "compute the six rankings of a data file and print them (text or JSON)",
    RunRankings,
}};

}  // namespace

}  // namespace korvane::cli
