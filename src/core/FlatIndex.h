#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// Maps a 32-bit number to the position of the first entry that carried it: one flat
// open-addressing table, so that filling it for tens of thousands of master records
// costs no allocation per entry.
class FlatIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Keeps the first position given for a key; later ones are ignored.
    void InsertFirst(int32_t key, uint32_t position);
    uint32_t Find(int32_t key) const;
    // Starts loading the slot of a key that is about to be looked up.
    void Prefetch(int32_t key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[SlotOf(key)]);
    }
    void Clear();
    void Reserve(size_t count);

private:
    struct Slot {
        int32_t key;
        uint32_t position;  // kNone: empty slot
    };
    size_t SlotOf(int32_t key) const {
        return static_cast<size_t>((static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Grow(size_t minimumSlots);

    std::vector<Slot> slots_;
    size_t used_ = 0;
    unsigned shift_ = 64;
};

}  // namespace korvane
