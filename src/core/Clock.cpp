/*
 * Backs the Clock seam with the system: Now gives local wall time to the millisecond, TickMs a
 * monotonic count that wall-clock changes do not move, and Instance one shared object.
 */
#include "core/Clock.h"

#include <sys/time.h>
#include <chrono>
#include <ctime>

namespace korvane {

std::optional<DateTime> SystemClock::Now() const {
    struct timeval tv {};
    if (gettimeofday(&tv, nullptr) != 0) return std::nullopt;
    std::tm t{};
    time_t secs = tv.tv_sec;
    if (!localtime_r(&secs, &t)) return std::nullopt;
    // tm counts years from 1900 and months from 0; microseconds are truncated, so 999999 µs gives
    // 999 ms.
    return DateTime::Make(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                          static_cast<int>(tv.tv_usec / 1000));
}

uint64_t SystemClock::TickMs() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

const SystemClock& SystemClock::Instance() {
    static const SystemClock clock;
    return clock;
}

}  // namespace korvane
