/*
 * Returns a copy with only ASCII a-z raised to A-Z; every other byte is copied unchanged.
 */
#include "viewer/upper_copy.h"

Text255 upperCopy(const Text255& text) {
    Text255 copy;
    for (int i = 0; i < text.size(); ++i) {
        uint8_t byte = text.at(i);
        if (byte >= 0x61 && byte <= 0x7A) byte = static_cast<uint8_t>(byte - 0x20);
        copy.append(byte);
    }
    return copy;
}
