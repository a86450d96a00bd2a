/*
 * Keeps an open-addressing table whose size is a power of two, at least 16. SlotOf takes the top
 * bits of a multiplicative hash as a key's home slot, and collisions probe forward with
 * wraparound. InsertFirst keeps the table at most half full by calling Grow, which rebuilds every
 * stored entry into the larger table. Find stops at the first empty slot, and entries leave only
 * all at once through Clear.
 */
#include "core/FlatIndex.h"

namespace korvane {

void FlatIndex::Grow(size_t minimumSlots) {
    // The size is the smallest power of two from 16 up that reaches minimumSlots, and shift_ = 64
    // - bits keeps that many top hash bits; e.g. minimumSlots 40 gives size 64, bits 6, shift 58.
    size_t size = 16;
    unsigned bits = 4;
    while (size < minimumSlots) {
        size *= 2;
        ++bits;
    }
    // The table never shrinks: a request no larger than the current table changes nothing.
    if (size <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{0, kNone});
    shift_ = 64 - bits;
    // used_ restarts at zero because the reinsertions below count every kept entry again.
    used_ = 0;
    for (const Slot& s : old)
        if (s.position != kNone) InsertFirst(s.key, s.position);
}

void FlatIndex::Reserve(size_t count) {
    // Twice the count, so that `count` entries stay under the half-full limit without a rebuild.
    Grow(count * 2);
}

void FlatIndex::InsertFirst(int32_t key, uint32_t position) {
    // At most half full, so that probe runs stay short.
    if ((used_ + 1) * 2 > slots_.size()) Grow((used_ + 1) * 2);
    // The size is a power of two, so masking wraps the probe back to slot 0.
    const size_t mask = slots_.size() - 1;
    for (size_t i = SlotOf(key);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.position == kNone) {
            s = Slot{key, position};
            ++used_;
            return;
        }
        // The key is already stored: its first position stays.
        if (s.key == key) return;
    }
}

uint32_t FlatIndex::Find(int32_t key) const {
    // Without slots shift_ is 64, so SlotOf is not used until Grow has sized the table.
    if (slots_.empty()) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t i = SlotOf(key);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        // An empty slot ends the probe run, so the key is absent; the half-full limit guarantees
        // such a slot exists.
        if (s.position == kNone) return kNone;
        if (s.key == key) return s.position;
    }
}

void FlatIndex::Clear() {
    slots_.clear();
    used_ = 0;
    // shift_ 64 marks the empty table; the next InsertFirst grows it to 16 slots.
    shift_ = 64;
}

}  // namespace korvane
