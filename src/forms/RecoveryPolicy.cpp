#include "forms/RecoveryPolicy.h"

namespace korvane {

RecoveryStep RecoveryPolicy::Look(bool modified, uint64_t changes, uint64_t nowMs,
                                  bool writeFailed) {
    if (!modified) {
        // Saved, discarded or replaced: what the copy held is no longer wanted.
        firstUnwritten_.reset();
        seen_ = changes;
        if (!hasCopy_) return RecoveryStep::None;
        hasCopy_ = false;
        return RecoveryStep::Remove;
    }
    if (hasCopy_ && changes == written_) {
        if (!writeFailed || nowMs - lastWrite_ < delays_.quietMs) return RecoveryStep::None;
        lastWrite_ = nowMs;
        return RecoveryStep::Write;
    }
    if (changes != seen_ || !firstUnwritten_) {
        // Seen at this look; the change itself came at most one poll earlier.
        seen_ = changes;
        lastChange_ = nowMs;
        if (!firstUnwritten_) firstUnwritten_ = nowMs;
    }
    if (nowMs - lastChange_ < delays_.quietMs && nowMs - *firstUnwritten_ < delays_.longestMs)
        return RecoveryStep::None;
    firstUnwritten_.reset();
    written_ = changes;
    hasCopy_ = true;
    lastWrite_ = nowMs;
    return RecoveryStep::Write;
}

void RecoveryPolicy::Adopted(uint64_t changes) {
    hasCopy_ = true;
    written_ = seen_ = changes;
    firstUnwritten_.reset();
}

void RecoveryPolicy::Removed() {
    hasCopy_ = false;
    firstUnwritten_.reset();
}

}  // namespace korvane
