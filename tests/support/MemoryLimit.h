#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace korvane::test {

// Limits the address space of this process to what it holds now plus `headroom`
// bytes, so that a big allocation fails as on a machine without enough memory, then
// runs `body` and returns its result (98 when an exception escaped it, which would end
// the program).
inline int RunWithMemoryLimit(size_t headroom, const std::function<int()>& body) {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    rlim_t limit =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
    rlimit r{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &r) != 0) return 99;
    alarm(60);
    try {
        return body();
    } catch (...) {
        return 98;
    }
}

// Runs the body with the memory limit in a fresh process: the test program started
// again for this test alone (gtest's "threadsafe" death-test style), so that no heap
// space freed by earlier tests escapes the limit. Whatever the test does before this
// runs again in that process; keep it free of big allocations (write files in pieces).
inline void ExpectSucceedsWithMemoryLimit(size_t headroom, const std::function<int()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(RunWithMemoryLimit(headroom, body)), ::testing::ExitedWithCode(0), "")
        << "exit code 98: std::bad_alloc escaped";
}

}  // namespace korvane::test
