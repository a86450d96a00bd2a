#pragma once

#include <functional>

namespace korvane {

// Runs one blocking network request and returns when it has finished. The window's
// runner moves the work to a worker thread and keeps painting under the wait cursor
// while it ignores input; without a runner the work runs in place (command line, tests).
// The work never shows a message: prompts come after Run returns.
class RequestRunner {
public:
    virtual ~RequestRunner() = default;
    virtual void Run(const std::function<void()>& work) = 0;
};

}  // namespace korvane
