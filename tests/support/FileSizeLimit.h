#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <functional>

namespace korvane::test {

// Runs `body` with the process's file-size limit at `bytes` (and SIGXFSZ ignored), so that
// a write beyond it fails with EFBIG as on a full disk; the limit holds for every thread.
inline bool WithFileSizeLimit(rlim_t bytes, const std::function<void()>& body) {
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = bytes;
    auto handler = signal(SIGXFSZ, SIG_IGN);
    const bool limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
    if (limited) body();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, handler);
    return limited;
}

}  // namespace korvane::test
