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
        for (uint32_t at = slotOf(key);; at = (at + 1) & mask()) {
            Slot& slot = slots_[at];
            if (slot.generation != generation_) {
                slot = {key, generation_, static_cast<uint32_t>(keys_.size())};
                keys_.push_back(key);
                if (keys_.size() * 2 > slots_.size()) grow();
                return static_cast<uint32_t>(keys_.size() - 1);
            }
            if (slot.key == key) return slot.number;
        }
    }
    // The key's number, or -1 when it has none.
    int find(uint64_t key) const {
        for (uint32_t at = slotOf(key);; at = (at + 1) & mask()) {
            const Slot& slot = slots_[at];
            if (slot.generation != generation_) return -1;
            if (slot.key == key) return static_cast<int>(slot.number);
        }
    }
    uint64_t keyOf(uint32_t number) const { return keys_[number]; }
    uint32_t size() const { return static_cast<uint32_t>(keys_.size()); }

private:
    // A picture of the machine's screen shows at most 16 colours, so a render has at most some 500
    // pens and colours; the desktop's has some 20. The table starts with room for 32, at most half
    // full (1 kB: a first frame brings no more of it into the process), and grows (twice the size,
    // its keys put in again) for pictures of more colours; it keeps its size from render to render.
    static constexpr uint32_t FirstSlots = 64;
    struct Slot {
        uint64_t key;
        uint32_t generation;
        uint32_t number;
    };
    uint32_t mask() const { return static_cast<uint32_t>(slots_.size()) - 1; }
    uint32_t slotOf(uint64_t key) const {
        return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask();
    }
    void grow() {
        slots_.assign(slots_.size() * 2, Slot{0, 0, 0});
        for (uint32_t number = 0; number < keys_.size(); ++number) {
            uint32_t at = slotOf(keys_[number]);
            while (slots_[at].generation == generation_) at = (at + 1) & mask();
            slots_[at] = {keys_[number], generation_, number};
        }
    }
    std::vector<Slot> slots_ = std::vector<Slot>(FirstSlots, Slot{0, 0, 0});
    std::vector<uint64_t> keys_;
    uint32_t generation_ = 1;  // slots of another generation are empty
};

}  // namespace frontend
