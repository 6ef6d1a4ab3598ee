// Small numbers for the pens and colours of one render (as 64-bit keys), in the order they are
// first asked for, so that a pass can count cells per pen in an array. A table of open addressing
// that is emptied by moving on to a new generation, not by clearing it.
#pragma once
#include <cstdint>
#include <vector>

namespace frontend {

class KeyNumbers {
public:
    // Forgets all keys.
    void clear() {
        keys_.clear();
        if (++generation_ == 0) {
            for (Slot& slot : slots_) slot.generation = 0;
            generation_ = 1;
        }
    }
    // The key's number, given it when it is new.
    uint32_t numberOf(uint64_t key) {
        for (uint32_t at = slotOf(key);; at = (at + 1) & (Slots - 1)) {
            Slot& slot = slots_[at];
            if (slot.generation != generation_) {
                slot = {key, generation_, static_cast<uint32_t>(keys_.size())};
                keys_.push_back(key);
                return slot.number;
            }
            if (slot.key == key) return slot.number;
        }
    }
    // The key's number, or -1 when it has none.
    int find(uint64_t key) const {
        for (uint32_t at = slotOf(key);; at = (at + 1) & (Slots - 1)) {
            const Slot& slot = slots_[at];
            if (slot.generation != generation_) return -1;
            if (slot.key == key) return static_cast<int>(slot.number);
        }
    }
    uint64_t keyOf(uint32_t number) const { return keys_[number]; }
    uint32_t size() const { return static_cast<uint32_t>(keys_.size()); }

private:
    // Room for the two pens and the colour of each of the 2000 cells, at most half full.
    static constexpr uint32_t Slots = 16384;
    struct Slot {
        uint64_t key;
        uint32_t generation;
        uint32_t number;
    };
    static uint32_t slotOf(uint64_t key) { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 50); }
    std::vector<Slot> slots_ = std::vector<Slot>(Slots, Slot{0, 0, 0});
    std::vector<uint64_t> keys_;
    uint32_t generation_ = 0;
};

}  // namespace frontend
