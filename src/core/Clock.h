#pragma once

#include <cstdint>
#include <optional>

#include "core/DateTime.h"

namespace korvane {

// The logic reads time only through this seam so that tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now; nullopt when the clock cannot be read.
    virtual std::optional<DateTime> Now() const = 0;
    // Milliseconds of a monotonic tick.
    virtual uint64_t TickMs() const = 0;
};

class SystemClock : public Clock {
public:
    std::optional<DateTime> Now() const override;
    uint64_t TickMs() const override;
    static const SystemClock& Instance();
};

// A clock that stands still until a test moves it.
class FixedClock : public Clock {
public:
    explicit FixedClock(std::optional<DateTime> now = std::nullopt, uint64_t tick = 0)
        : now_(now), tick_(tick) {}
    std::optional<DateTime> Now() const override { return now_; }
    uint64_t TickMs() const override { return tick_; }
    void Set(std::optional<DateTime> now) { now_ = now; }
    void Advance(uint64_t ms) { tick_ += ms; }

private:
    std::optional<DateTime> now_;
    uint64_t tick_;
};

}  // namespace korvane
