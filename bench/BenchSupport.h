#pragma once

// What several benchmark programs share: a prompt that answers without a window, and
// the mean processor and wall time of a measured step for the summaries.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "core/UserPrompt.h"

namespace korvane::bench {

class SilentPrompt : public UserPrompt {
public:
    int shown = 0;
    PromptResult Show(const PromptMessage& m) override {
        ++shown;
        return {m.defaultAnswer, false};
    }
    std::optional<std::string> Input(const InputRequest&) override { return std::nullopt; }
};

// Mean seconds per iteration: processor time of the process (the machine may be
// shared) and wall time (writing waits for the disk).
struct Mean {
    double cpu = 0;
    double wall = 0;
};

inline double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <typename Body>
void Measure(benchmark::State& state, Mean& mean, Body body) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = CpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        body();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += CpuSeconds() - c0;
    }
    mean.cpu = cpu / static_cast<double>(state.iterations());
    mean.wall = wall / static_cast<double>(state.iterations());
}

}  // namespace korvane::bench
