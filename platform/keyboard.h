// The keyboard (BIOS interrupt 16h).
#pragma once
#include <cstdint>

// Waits for a key and returns its character byte. For an extended key (character 0) the next call
// returns the key's scan code without waiting, the way DOS run-time libraries read keys.
uint8_t keyboardRead();
// True when a key (or the second half of an extended key) is waiting.
bool keyboardHasKey();
