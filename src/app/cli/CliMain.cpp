#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <new>

#include "cli/CliCommand.h"
#include "core/AtomicFile.h"
#include "core/FileErrors.h"

namespace korvane::cli {

std::vector<CliCommand>& CliCommands() {
    static std::vector<CliCommand> commands;
    return commands;
}

CliRegistration::CliRegistration(CliCommand command) {
    CliCommands().push_back(std::move(command));
}

}  // namespace korvane::cli

namespace {

void PrintHelp(FILE* out) {
    auto commands = korvane::cli::CliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    std::fprintf(out, "korvane-cli: the Korvane engine without a window\n\nUsage:\n");
    for (const auto& c : commands)
        std::fprintf(out, "  korvane-cli %-40s %s\n", c.usage.c_str(), c.summary.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // A write beyond the file-size limit (ulimit -f) then fails with EFBIG, which the
    // writers report and clean up after, instead of ending the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    // A signal leaves no temporary file of an output behind (a FIFO's copy waiting for
    // its reader, a file half written); what a killed run left goes now.
    korvane::RemoveTemporariesOnSignals();
    korvane::RemoveStaleOutputTemporaries();
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        PrintHelp(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : korvane::cli::CliCommands()) {
        if (c.name != argv[1]) continue;
        try {
            return c.run(args);
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "Fehler\n%s\n", korvane::OutOfMemoryText().c_str());
            return 1;
        }
    }
    std::fprintf(stderr, "korvane-cli: unknown command '%s'\n\n", argv[1]);
    PrintHelp(stderr);
    return 2;
}
