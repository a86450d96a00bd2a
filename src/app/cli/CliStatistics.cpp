/*
 * Defines the "statistics" command of the command line: RunStatistics accepts exactly one file,
 * loads it through CliDocument and writes the text StatistikText builds from CountStatistik of the
 * loaded document to standard output.
 */
#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "export/RanglistenAusgabe.h"
#include "files/DocumentFiles.h"
#include "scoring/Statistik.h"

namespace korvane::cli {

namespace {

// Loads FILE and prints the participants and awards tables of the statistics.
int RunStatistics(const std::vector<std::string>& args) {
    // An argument starting with '-' counts as a wrong call, not a file name; 2 marks a usage
    // error, 1 a failed load.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        std::fprintf(stderr, "Usage: korvane-cli statistics FILE.krv\n");
        return 2;
    }
    CliDocument file;
    if (!file.Load(args[0])) return 1;
    const std::string out = StatistikText(CountStatistik(file.Doc()));
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

const CliRegistration kStatistics{{
    "statistics",
    "statistics FILE.krv",
    "print the participants and awards statistics of a data file",
    RunStatistics,
}};

}  // namespace

}  // namespace korvane::cli
