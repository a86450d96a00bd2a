#pragma once

#include <cstdint>
#include <optional>

namespace korvane {

// When the recovery copy is written: a while after the last change, and at least every
// so often while changes keep coming. The window looks at the document every `pollMs`.
struct RecoveryDelays {
    uint64_t quietMs = 30'000;     // after the last change
    uint64_t longestMs = 120'000;  // after the first change the copy does not hold yet
    int pollMs = 1'000;
};

enum class RecoveryStep { None, Write, Remove };

// The timing of the recovery copy, on a monotonic tick. The document is seen through its
// modified flag and its change count; Look says what to do and assumes it is done.
class RecoveryPolicy {
public:
    explicit RecoveryPolicy(RecoveryDelays delays = {}) : delays_(delays) {}

    // `writeFailed`: the last copy handed did not reach the disk (a full disk). It is
    // then written again each quiet time, changed or not, until a write works.
    RecoveryStep Look(bool modified, uint64_t changes, uint64_t nowMs, bool writeFailed = false);
    // The copy on disk holds the state of `changes` (it was restored from there).
    void Adopted(uint64_t changes);
    // The copy is gone without a Look (the close without saving).
    void Removed();
    bool HasCopy() const { return hasCopy_; }
    const RecoveryDelays& Delays() const { return delays_; }

private:
    RecoveryDelays delays_;
    bool hasCopy_ = false;
    uint64_t written_ = 0;  // change count the copy holds
    uint64_t seen_ = 0;     // change count at the last look
    std::optional<uint64_t> firstUnwritten_;
    uint64_t lastChange_ = 0;
    uint64_t lastWrite_ = 0;  // when the copy was last handed
};

}  // namespace korvane
