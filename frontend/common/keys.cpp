/*
 * Turns key names and typed bytes into BIOS keystrokes. keystrokeOfName looks a name up in
 * NamedKeys, then reads F1 to F10, then passes a single printable character on to
 * keystrokeOfCharacter. keystrokeOfCharacter pairs the byte with its US-keyboard scan code from
 * PrintableScanCodes.
 */
#include "frontend/common/keys.h"

namespace frontend {

namespace {

struct NamedKey {
    std::string_view name;
    uint16_t keystroke;
};

constexpr NamedKey NamedKeys[] = {
    {"Up", key::Up},       {"Down", key::Down},   {"Left", key::Left},         {"Right", key::Right},
    {"Enter", key::Enter}, {"Esc", key::Esc},     {"Space", key::Space},       {"Tab", key::Tab},
    {"ShiftTab", key::ShiftTab}, {"Home", key::Home}, {"End", key::End},       {"PgUp", key::PgUp},
    {"PgDn", key::PgDn},   {"Ins", key::Ins},     {"Del", key::Del},           {"Backspace", key::Backspace},
    {"Comma", 0x332C},
};

// Scan codes of the printable characters 0x20-0x7E on a US keyboard (shifted characters share the
// scan code of their key).
constexpr uint8_t PrintableScanCodes[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ' '-'/'
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0-9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // :-@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // N-Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [-`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // a-m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // n-z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // {-~
};

}  // namespace

uint16_t keystrokeOfCharacter(uint8_t character) {
    switch (character) {
    case 0x0D: return key::Enter;
    case 0x1B: return key::Esc;
    case 0x09: return key::Tab;
    case 0x08: return key::Backspace;
    default: break;
    }
    if (character >= 0x20 && character <= 0x7E)
        return static_cast<uint16_t>(PrintableScanCodes[character - 0x20] << 8 | character);
    return character;  // typed through the keypad: no scan code
}

uint16_t keystrokeOfName(std::string_view name) {
    for (const NamedKey& k : NamedKeys)
        if (k.name == name) return k.keystroke;
    // Each F key after F1 adds one to the scan code: F3 is key::F1 plus 2 << 8.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            // A non-digit after 'F', or a number outside 1-10 such as F0 or F11, means no key; "F"
            // alone goes to the single-character case below.
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 10) return static_cast<uint16_t>(key::F1 + ((n - 1) << 8));
        return 0;
    }
    // Space is left out here because NamedKeys already gives it the name "Space".
    if (name.size() == 1 && static_cast<uint8_t>(name[0]) > 0x20 && static_cast<uint8_t>(name[0]) < 0x7F)
        return keystrokeOfCharacter(static_cast<uint8_t>(name[0]));
    return 0;
}

}  // namespace frontend
