/*
 * Returns an upper-cased copy: bytes a to z shift down by 'a' minus 'A'; others stay.
 */
#include "platform/shared/upper_copy.h"

Text255 upperCopy(const Text255& text) {
    Text255 copy = text;
    for (int i = 0; i < copy.size(); ++i)
        if (copy.at(i) >= 'a' && copy.at(i) <= 'z') copy.bytes[i] = static_cast<char>(copy.at(i) - ('a' - 'A'));
    return copy;
}
