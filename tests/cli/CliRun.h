#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    const fs::path dir =
        fs::temp_directory_path() / ("korvane-cli-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string command = "TZ=Europe/Zurich KORVANE_HOME='" + dir.string() + "' '" +
                                std::string(KORVANE_CLI) + "' " + args + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    int status = std::system(command.c_str());
    CliRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(dir / "out"), Read(dir / "err")};
    fs::remove_all(dir);
    return r;
}

}  // namespace korvane::clitest
