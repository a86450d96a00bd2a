#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

// Runs korvane-cli of this build tree in the tests of its commands.
namespace korvane::clitest {

namespace fs = std::filesystem;

inline std::string Data(const std::string& name) {
    return std::string(KORVANE_TEST_DATA) + "/" + name;
}

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs korvane-cli of this build tree with the arguments (quoted), capturing both streams.
inline CliRun Cli(const std::string& args) {
    const test::TempDir dir;
    const std::string command = "TZ=Europe/Zurich KORVANE_HOME='" + dir.Path() + "' '" +
                                std::string(KORVANE_CLI) + "' " + args + " >'" + (dir / "out") +
                                "' 2>'" + (dir / "err") + "'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(dir / "out"), Read(dir / "err")};
}

}  // namespace korvane::clitest
