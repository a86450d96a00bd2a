#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

namespace korvane::test {

// Starts `work` in a child process (which runs it and exits), lets it run for a random
// time below `windowUs` microseconds and kills it with SIGKILL, unless it ended first;
// a negative window waits for its end. Returns true when the kill came while it was
// still running.
inline bool RunAndKill(const std::function<void()>& work, std::mt19937& rng, long windowUs) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    if (pid < 0) return false;
    if (windowUs < 0) return waitpid(pid, nullptr, 0), false;
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, windowUs > 0 ? windowUs : 1)(rng)));
    bool running = waitpid(pid, nullptr, WNOHANG) == 0;
    if (running) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return running;
}

// Microseconds one run of `work` takes in this process.
inline long Measure(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

}  // namespace korvane::test
