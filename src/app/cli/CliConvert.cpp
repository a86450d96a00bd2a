#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"

namespace korvane::cli {

namespace {

// Loads IN and saves it as OUT. The command-line tool never makes backups and keeps
// no recent-file list; a failure prints the message the window would show.
int RunConvert(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "Usage: korvane-cli convert IN.krv OUT.krv\n");
        return 2;
    }
    CliDocument file;
    if (!file.Load(args[0])) return 1;
    return file.SaveAs(args[1]) ? 0 : 1;
}

const CliRegistration kConvert{{
    "convert",
    "convert IN.krv OUT.krv",
    "load a data file and save it again in the current format",
    RunConvert,
}};

}  // namespace

}  // namespace korvane::cli
