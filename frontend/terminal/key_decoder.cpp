#include "frontend/terminal/key_decoder.h"

#include <algorithm>

#include "frontend/common/cp437.h"
#include "frontend/common/keys.h"
#include "frontend/common/utf8.h"

namespace frontend {

namespace {

// The longest sequence (CSI) or string (OSC, DCS, APC, PM) waited for to its end; a longer one is
// dropped as noise. A key of the kitty protocol with its text can be long, and how long a
// sequence may be must not depend on how its bytes arrive: a sequence is read whole or dropped
// whole, whether its final byte came in the first read or a later one.
constexpr size_t LongestString = 4096;

DecodedKey keyOf(uint16_t keystroke, size_t consumed) { return {DecodedKey::Keystroke, keystroke, consumed}; }
DecodedKey ignored(size_t consumed) { return {DecodedKey::Ignored, 0, consumed}; }
DecodedKey needMore() { return {DecodedKey::NeedMore, 0, 0}; }

uint16_t functionKey(int n) { return static_cast<uint16_t>(key::F1 + ((n - 1) << 8)); }

// A control byte typed with Ctrl: the PC gives the control character with the scan code of the
// key it was typed on.
DecodedKey decodeControl(uint8_t byte) {
    switch (byte) {
    case 0x03: return {DecodedKey::Interrupt, 0, 1};
    case 0x1A: return {DecodedKey::Suspend, 0, 1};
    case 0x0C: return {DecodedKey::Repaint, 0, 1};
    case 0x0D:
    case 0x0A: return keyOf(key::Enter, 1);
    case 0x09: return keyOf(key::Tab, 1);
    case 0x08:
    case 0x7F: return keyOf(key::Backspace, 1);
    case 0x1B: return keyOf(key::Esc, 1);
    case 0x00: return ignored(1);
    case 0x1C: return keyOf(static_cast<uint16_t>((keystrokeOfCharacter('\\') & 0xFF00) | byte), 1);
    case 0x1D: return keyOf(static_cast<uint16_t>((keystrokeOfCharacter(']') & 0xFF00) | byte), 1);
    case 0x1E: return keyOf(static_cast<uint16_t>((keystrokeOfCharacter('6') & 0xFF00) | byte), 1);
    case 0x1F: return keyOf(static_cast<uint16_t>((keystrokeOfCharacter('-') & 0xFF00) | byte), 1);
    default: break;
    }
    // Ctrl-A to Ctrl-Z.
    const uint16_t scan = keystrokeOfCharacter(static_cast<uint8_t>('a' + byte - 1)) & 0xFF00;
    return keyOf(static_cast<uint16_t>(scan | byte), 1);
}

// The modifiers of a key as xterm and the kitty protocol send them: 1 + a bit each for Shift (1),
// Alt (2), Ctrl (4) and others the PC has no key for.
struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};
Modifiers modifiersOf(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// The key of a CSI sequence's final byte and its first parameter (-1 when none was given).
uint16_t csiKey(char final, int first) {
    switch (final) {
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    case 'Z': return key::ShiftTab;
    case 'R':
        // With parameters it is the answer to where the cursor is (F3 with a modifier, in xterm's
        // form, looks the same: it is given up for it).
        if (first >= 0) return 0;
        return functionKey(3);
    case 'P':
    case 'Q':
    case 'S':
        // F1, F2 and F4 with a modifier; a bare parameter other than 1 is a report, not a key.
        if (first > 1) return 0;
        return functionKey(final - 'P' + 1);
    case '~': break;
    default: return 0;
    }
    switch (first) {
    case 1:
    case 7: return key::Home;
    case 2: return key::Ins;
    case 3: return key::Del;
    case 4:
    case 8: return key::End;
    case 5: return key::PgUp;
    case 6: return key::PgDn;
    case 11: case 12: case 13: case 14: case 15: return functionKey(first - 10);
    case 17: case 18: case 19: case 20: case 21: return functionKey(first - 11);
    default: return 0;
    }
}

// The keystroke a PC keyboard gives for a key typed with Alt: the key's scan code with character
// 0, with codes of their own for the digit row, Tab, the function keys and the cursor block. 0
// when the PC gives nothing for it (a character without a key of its own).
uint16_t withAlt(uint16_t keystroke) {
    const auto scan = static_cast<uint8_t>(keystroke >> 8);
    const uint8_t character = keystroke & 0xFF;
    if (scan == 0) return 0;
    if (keystroke == key::Tab || keystroke == key::ShiftTab) return 0xA500;
    if (character != 0) {
        // Alt+1 to Alt+= are 0x78 to 0x83.
        if (scan >= 0x02 && scan <= 0x0D) return static_cast<uint16_t>((scan + 0x76) << 8);
        return static_cast<uint16_t>(scan << 8);
    }
    if (scan >= (key::F1 >> 8) && scan <= (key::F1 >> 8) + 9) return static_cast<uint16_t>((scan + 0x2D) << 8);
    if (scan >= (key::Home >> 8) && scan <= (key::Del >> 8)) return static_cast<uint16_t>((scan + 0x50) << 8);
    return 0;
}

// The kitty protocol's numbers for keys without a character (57344 on), and the keys among the
// characters' code points that a PC keyboard has a key of its own for: the keystroke; 0 for a key
// the PC has not (a media key, a modifier on its own); -1 for a character.
int functionalKey(int code, bool shift) {
    switch (code) {
    case 27: case 57344: return key::Esc;
    case 13: case 57345: case 57414: return key::Enter;
    case 9: case 57346: return shift ? key::ShiftTab : key::Tab;
    case 8: case 127: case 57347: return key::Backspace;
    case 57348: case 57425: return key::Ins;
    case 57349: case 57426: return key::Del;
    case 57350: case 57417: return key::Left;
    case 57351: case 57418: return key::Right;
    case 57352: case 57419: return key::Up;
    case 57353: case 57420: return key::Down;
    case 57354: case 57421: return key::PgUp;
    case 57355: case 57422: return key::PgDn;
    case 57356: case 57423: return key::Home;
    case 57357: case 57424: return key::End;
    case 57409: return keystrokeOfCharacter('.');
    case 57410: return keystrokeOfCharacter('/');
    case 57411: return keystrokeOfCharacter('*');
    case 57412: return keystrokeOfCharacter('-');
    case 57413: return keystrokeOfCharacter('+');
    case 57415: return keystrokeOfCharacter('=');
    case 57416: return keystrokeOfCharacter(',');
    default: break;
    }
    if (code >= 57364 && code <= 57373) return functionKey(code - 57363);  // F1 to F10
    if (code >= 57399 && code <= 57408) return keystrokeOfCharacter(static_cast<uint8_t>('0' + code - 57399));
    if (code >= 57344 && code <= 63743) return 0;  // the rest of the protocol's keys (private use)
    return -1;
}

// The control byte of a character typed with Ctrl, as a terminal without the protocol sends it;
// -1 for a character that has none (it is then the character itself).
int controlByteOf(int character) {
    if (character >= 'a' && character <= 'z') return character - 'a' + 1;
    if (character >= '@' && character <= '_') return character - '@';  // Ctrl-@, A-Z, [ \ ] ^ _
    switch (character) {
    case ' ': case '2': return 0x00;
    case '6': return 0x1E;
    case '-': return 0x1F;
    case '?': return 0x7F;
    default: return -1;
    }
}

// A key of the kitty keyboard protocol, or of xterm's modifyOtherKeys: the code point of its
// character (or the protocol's number for a key without one), the code point it gives with Shift
// (-1 when the terminal does not say), and its modifiers.
DecodedKey decodeKeyCode(int code, int shifted, int modifierParameter, size_t consumed) {
    if (code < 0) return ignored(consumed);
    const Modifiers with = modifiersOf(modifierParameter);
    int k = functionalKey(code, with.shift);
    if (k < 0) {
        int character = code;
        if (with.shift) character = shifted > 0 ? shifted : character >= 'a' && character <= 'z' ? character - 0x20 : character;
        const int control = with.ctrl ? controlByteOf(character) : -1;
        if (control >= 0) {
            // As the byte a terminal sends for it: Ctrl-C breaks, Ctrl-Z suspends, Ctrl-L repaints.
            DecodedKey typed = decodeControl(static_cast<uint8_t>(control));
            typed.consumed = consumed;
            if (typed.kind != DecodedKey::Keystroke || !with.alt) return typed;
            k = typed.keystroke;
        } else if (character >= 0x20 && character < 0x7F) {
            k = keystrokeOfCharacter(static_cast<uint8_t>(character));
        } else if (character >= 0x80) {
            // Only the code page's upper half, as typed in UTF-8.
            const int byte = cp437OfUnicode(static_cast<char32_t>(character));
            k = byte >= 0x80 ? byte : 0;
        } else {
            k = 0;
        }
    }
    if (k != 0 && with.alt) k = withAlt(static_cast<uint16_t>(k));
    return k != 0 ? keyOf(static_cast<uint16_t>(k), consumed) : ignored(consumed);
}

// The parameters of a CSI sequence: up to three, each of up to three parts separated by ':'
// (-1 where none is given).
struct CsiParameters {
    int value[3][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    bool privateMarker = false;
    int first() const { return value[0][0]; }
};

// ESC [ ...: parameter bytes, intermediate bytes, one final byte.
DecodedKey decodeCsi(std::string_view bytes, bool noMoreComing) {
    size_t at = 2;
    if (bytes.size() > 2 && bytes[2] == '[') {
        // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
        if (bytes.size() < 4) return noMoreComing ? ignored(bytes.size()) : needMore();
        const char final = bytes[3];
        if (final >= 'A' && final <= 'E') return keyOf(functionKey(final - 'A' + 1), 4);
        return ignored(3);
    }
    CsiParameters p;
    int parameter = 0, part = 0;
    for (; at < bytes.size() && at < LongestString; ++at) {
        const auto byte = static_cast<uint8_t>(bytes[at]);
        if (byte >= 0x30 && byte <= 0x3F) {
            if (byte >= '0' && byte <= '9') {
                if (parameter < 3 && part < 3) {
                    int& value = p.value[parameter][part];
                    if (value < 10'000'000) value = (value < 0 ? 0 : value * 10) + (byte - '0');
                }
            } else if (byte == ';') {
                ++parameter;
                part = 0;
            } else if (byte == ':') {
                ++part;
            } else {
                p.privateMarker = true;
            }
            continue;
        }
        if (byte >= 0x20 && byte <= 0x2F) continue;
        if (byte >= 0x40 && byte <= 0x7E) {
            const size_t consumed = at + 1;
            // A report of the mouse in its first form: three bytes of its own follow.
            if (byte == 'M' && at == 2) {
                if (bytes.size() >= 6) return ignored(6);
                return noMoreComing ? ignored(bytes.size()) : needMore();
            }
            if (p.privateMarker) return ignored(consumed);
            // The kitty protocol reports a key's release as well when asked to: no key.
            if (p.value[1][1] == 3) return ignored(consumed);
            if (byte == 'u') return decodeKeyCode(p.first(), p.value[0][1], p.value[1][0], consumed);
            if (byte == '~' && p.first() == 27) return decodeKeyCode(p.value[2][0], -1, p.value[1][0], consumed);
            uint16_t k = csiKey(static_cast<char>(byte), p.first());
            // A key with Alt among its modifiers (ESC [ 1 ; 3 A): what the PC gives for Alt.
            if (k && modifiersOf(p.value[1][0]).alt) k = withAlt(k);
            return k ? keyOf(k, consumed) : ignored(consumed);
        }
        // A byte that cannot be part of a sequence breaks it off; that byte counts on its own.
        return ignored(at);
    }
    if (at >= LongestString) return ignored(at);
    return noMoreComing ? ignored(bytes.size()) : needMore();
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM): a string, which a terminal sends as an answer
// (a colour, a setting), up to its end: ST (ESC \), or BEL as xterm ends an OSC. On their own,
// with nothing more coming, the two bytes are Alt with the key.
DecodedKey decodeAlt(std::string_view bytes, bool noMoreComing);
DecodedKey decodeString(std::string_view bytes, bool noMoreComing) {
    if (bytes.size() == 2) return noMoreComing ? decodeAlt(bytes, true) : needMore();
    for (size_t at = 2; at < bytes.size() && at < LongestString; ++at) {
        const auto byte = static_cast<uint8_t>(bytes[at]);
        if (byte == 0x07) return ignored(at + 1);
        if (byte != 0x1B) continue;
        if (at + 1 == bytes.size()) return noMoreComing ? ignored(bytes.size()) : needMore();
        // An Esc that is not the terminator breaks the string off and begins what comes next.
        return ignored(bytes[at + 1] == '\\' ? at + 2 : at);
    }
    if (bytes.size() >= LongestString) return ignored(LongestString);
    return noMoreComing ? ignored(bytes.size()) : needMore();
}

// ESC O x: the keys of a terminal in application cursor or keypad mode.
DecodedKey decodeSs3(std::string_view bytes, bool noMoreComing) {
    if (bytes.size() < 3) return noMoreComing ? ignored(bytes.size()) : needMore();
    switch (bytes[2]) {
    case 'A': return keyOf(key::Up, 3);
    case 'B': return keyOf(key::Down, 3);
    case 'C': return keyOf(key::Right, 3);
    case 'D': return keyOf(key::Left, 3);
    case 'H': return keyOf(key::Home, 3);
    case 'F': return keyOf(key::End, 3);
    case 'M': return keyOf(key::Enter, 3);
    case 'P': case 'Q': case 'R': case 'S': return keyOf(functionKey(bytes[2] - 'P' + 1), 3);
    default: return ignored(3);
    }
}

// ESC, then the bytes of another key in the same input: that key with Alt, as terminals send it.
DecodedKey decodeAlt(std::string_view bytes, bool noMoreComing) {
    const std::string_view rest = bytes.substr(1);
    DecodedKey key;
    if (rest[0] == 0x1B) {
        // Alt with Esc, or with a key sent as a sequence (ESC ESC [ A): the second ESC is not
        // taken as a prefix again.
        if (rest.size() == 1) key = noMoreComing ? keyOf(key::Esc, 1) : needMore();
        else if (rest[1] == '[') key = decodeCsi(rest, noMoreComing);
        else if (rest[1] == 'O') key = decodeSs3(rest, noMoreComing);
        else key = keyOf(key::Esc, 1);
    } else {
        key = decodeKey(rest, noMoreComing);
    }
    switch (key.kind) {
    case DecodedKey::NeedMore: return key;
    case DecodedKey::Keystroke: {
        const uint16_t alt = withAlt(key.keystroke);
        return alt ? keyOf(alt, key.consumed + 1) : ignored(key.consumed + 1);
    }
    default: key.consumed += 1; return key;
    }
}

bool beginsString(char byte) { return byte == ']' || byte == 'P' || byte == '_' || byte == '^'; }

DecodedKey decodeEscape(std::string_view bytes, bool noMoreComing) {
    if (bytes.size() == 1) return noMoreComing ? keyOf(key::Esc, 1) : needMore();
    // ESC [ and ESC O begin sequences; on their own, with nothing more coming, they are Alt+[
    // and Alt+O.
    const bool sequence = bytes[1] == '[' || bytes[1] == 'O';
    if (sequence && (bytes.size() > 2 || !noMoreComing)) return bytes[1] == '[' ? decodeCsi(bytes, noMoreComing) : decodeSs3(bytes, noMoreComing);
    if (beginsString(bytes[1])) return decodeString(bytes, noMoreComing);
    return decodeAlt(bytes, noMoreComing);
}

// A character in UTF-8: its code page 437 byte, typed as on a keyboard without a key for it.
DecodedKey decodeUtf8(std::string_view bytes, bool noMoreComing) {
    const Utf8Character c = firstUtf8Character(bytes);
    if (c.status == Utf8Character::Incomplete) return noMoreComing ? ignored(c.length) : needMore();
    if (c.status == Utf8Character::Invalid) return ignored(c.length);
    const int byte = cp437OfUnicode(c.value);
    // Only the code page's upper half: a character that stands for a control byte's glyph (such as
    // ← for 0x1B) must not become a control key.
    if (byte < 0x80) return ignored(c.length);
    return keyOf(static_cast<uint16_t>(byte), c.length);
}

}  // namespace

DecodedKey decodeKey(std::string_view bytes, bool noMoreComing) {
    if (bytes.empty()) return needMore();
    const auto byte = static_cast<uint8_t>(bytes[0]);
    if (byte == 0x1B) return decodeEscape(bytes, noMoreComing);
    if (byte >= 0x80) return decodeUtf8(bytes, noMoreComing);
    if (byte < 0x20 || byte == 0x7F) return decodeControl(byte);
    return keyOf(keystrokeOfCharacter(byte), 1);
}

}  // namespace frontend
