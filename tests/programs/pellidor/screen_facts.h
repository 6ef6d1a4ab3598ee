// What the desktop looks like, for checking shadows against it.
#pragma once
#include <cstdint>

namespace pellidor_test {

// The backdrop's attribute at screen column x, row y (1-based).
inline uint8_t backdropAttr(int x, int y) {
    static const char Pattern[] = "2321000132100012210001231000123200012321001232100123210012321000";
    static const uint8_t Colours[4] = {6, 5, 2, 1};
    const int column = (x - 1) % 8;
    const int upper = Pattern[((2 * (y - 1)) % 8) * 8 + column] - '0';
    const int lower = Pattern[((2 * (y - 1) + 1) % 8) * 8 + column] - '0';
    return static_cast<uint8_t>(Colours[upper] * 16 + Colours[lower]);
}

// An attribute as a shadow recolours it.
inline uint8_t shaded(uint8_t attr) {
    auto shade = [](int c) { return c == 1 ? 5 : c == 2 ? 6 : c >= 11 ? 3 : 0; };
    return static_cast<uint8_t>(shade(attr >> 4) * 16 + shade(attr & 0x0F));
}

// Waiting for a key with the script used up switches the machine off with exit code 3.
constexpr int WaitedForKey = 3;

}  // namespace pellidor_test
