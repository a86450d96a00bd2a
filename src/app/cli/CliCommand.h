#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvane::cli {

// One sub-command of korvane-cli. Each cli/*.cpp registers its commands with a
// static CliRegistration, so adding a command touches no shared file.
struct CliCommand {
    std::string name;
    std::string usage;    // e.g. "convert IN.krv OUT.krv"
    std::string summary;  // one line for the help text
    std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<CliCommand>& CliCommands();

struct CliRegistration {
    explicit CliRegistration(CliCommand command);
};

}  // namespace korvane::cli
