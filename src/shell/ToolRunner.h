#pragma once

#include <string>
#include <vector>

namespace korvane {

// Runs a helper program of the system (the cache tools of the desktop integration).
class ToolRunner {
public:
    virtual ~ToolRunner() = default;
    // Runs argv[0], looked up on PATH, with the arguments as given (no shell) and waits
    // for it; false when it is missing, cannot start or fails.
    virtual bool Run(const std::vector<std::string>& argv) = 0;
};

// The real one: its output goes to /dev/null, the program has no log to show it in.
class SpawnToolRunner : public ToolRunner {
public:
    bool Run(const std::vector<std::string>& argv) override;
};

}  // namespace korvane
