#pragma once

#include "network/RequestRunner.h"

namespace korvane {

// Runs a network request on a worker thread while the window keeps painting under the
// wait cursor and ignores the user's input.
class QtRequestRunner : public RequestRunner {
public:
    void Run(const std::function<void()>& work) override;
};

}  // namespace korvane
