// UTF-8, one character at a time from the front of a byte string: what the host's text files,
// names and arguments, the terminal's keys, the window's text input and the font files' Unicode
// tables are decoded with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc {

struct Utf8Character {
    enum Status : uint8_t { Complete, Invalid, Incomplete };
    Status status = Invalid;
    char32_t value = 0;  // when Complete
    size_t length = 1;   // the bytes it takes; Invalid: the bytes to skip; Incomplete: all there are
};

// The character at the front of `bytes` (not empty). Invalid: a byte that cannot begin a
// character, a byte that does not continue one, an overlong form, a surrogate, or a value past
// U+10FFFF. Incomplete: the bytes end inside a character.
constexpr Utf8Character firstUtf8Character(std::string_view bytes) {
    const auto lead = static_cast<uint8_t>(bytes[0]);
    if (lead < 0x80) return {Utf8Character::Complete, lead, 1};
    size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1F, smallest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0F, smallest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07, smallest = 0x10000;
    else return {Utf8Character::Invalid, 0, 1};
    for (size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return {Utf8Character::Incomplete, 0, bytes.size()};
        const auto next = static_cast<uint8_t>(bytes[i]);
        if ((next & 0xC0) != 0x80) return {Utf8Character::Invalid, 0, i};
        c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {Utf8Character::Invalid, 0, length};
    return {Utf8Character::Complete, c, length};
}

}  // namespace pc
