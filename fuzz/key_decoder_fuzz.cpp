// The terminal's key decoder. Input: the bytes a terminal sent.
//
// Invariants: the decoder never reads past the bytes it is given (each call gets a buffer of
// exactly that size, watched by AddressSanitizer); it takes at least one byte unless it asks for
// more, and never more than it was given; it asks for more only while a sequence may still be
// growing, never when told that nothing more is coming; a key it has decided does not change
// when further bytes arrive; decoding a whole input ends; every keystroke it gives is one a PC
// keyboard (US layout) gives: a character with the scan code of its key, a control character
// typed with Ctrl, a byte typed on the keypad with Alt (scan code 0), an extended key, or a key
// typed with Alt (an Esc byte followed by the key's bytes).
#include <cstring>
#include <memory>
#include <string>

#include "frontend/terminal/key_decoder.h"
#include "fuzz_support.h"

namespace {

using frontend::DecodedKey;

// The keystrokes of a PC keyboard, built from the key rows of the US layout.
struct PcKeyboard {
    bool valid[0x10000] = {};

    void add(uint8_t scan, uint8_t character) { valid[scan << 8 | character] = true; }
    void row(uint8_t firstScan, const char* plain, const char* shifted) {
        for (size_t i = 0; plain[i]; ++i) {
            add(static_cast<uint8_t>(firstScan + i), static_cast<uint8_t>(plain[i]));
            add(static_cast<uint8_t>(firstScan + i), static_cast<uint8_t>(shifted[i]));
        }
    }

    PcKeyboard() {
        row(0x02, "1234567890-=", "!@#$%^&*()_+");
        row(0x10, "qwertyuiop[]", "QWERTYUIOP{}");
        row(0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~");
        row(0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?");
        add(0x39, ' ');
        add(0x01, 0x1B);                              // Esc
        add(0x0E, 0x08), add(0x0E, 0x7F);             // Backspace, Ctrl-Backspace
        add(0x0F, 0x09);                              // Tab
        add(0x1C, 0x0D), add(0x1C, 0x0A);             // Enter, Ctrl-Enter
        // Ctrl with a letter gives 1 to 26; Ctrl with [ \ ] 6 - gives 0x1B to 0x1F.
        const char* letters = "abcdefghijklmnopqrstuvwxyz";
        for (int i = 0; i < 26; ++i)
            for (int scan = 0; scan < 0x40; ++scan)
                if (valid[scan << 8 | letters[i]]) add(static_cast<uint8_t>(scan), static_cast<uint8_t>(i + 1));
        add(0x1A, 0x1B), add(0x2B, 0x1C), add(0x1B, 0x1D), add(0x07, 0x1E), add(0x0C, 0x1F);
        // The keypad with Num Lock: digits, point and operators with the keypad's scan codes.
        const struct { uint8_t scan; char c; } keypad[] = {
            {0x47, '7'}, {0x48, '8'}, {0x49, '9'}, {0x4B, '4'}, {0x4C, '5'}, {0x4D, '6'}, {0x4F, '1'},
            {0x50, '2'}, {0x51, '3'}, {0x52, '0'}, {0x53, '.'}, {0x37, '*'}, {0x4A, '-'}, {0x4E, '+'}};
        for (const auto& k : keypad) add(k.scan, static_cast<uint8_t>(k.c));
        // Alt and a number on the keypad: any byte, without a scan code.
        for (int c = 1; c <= 0xFF; ++c) add(0, static_cast<uint8_t>(c));
        // Extended keys: character 0 and the key's scan code.
        add(0x0F, 0);                                                   // Shift-Tab
        for (int scan = 0x3B; scan <= 0x44; ++scan) add(static_cast<uint8_t>(scan), 0);  // F1-F10
        for (int scan : {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53}) add(static_cast<uint8_t>(scan), 0);
        for (int scan = 0x54; scan <= 0x71; ++scan) add(static_cast<uint8_t>(scan), 0);  // Shift/Ctrl/Alt F1-F10
        for (int scan = 0x73; scan <= 0x84; ++scan) add(static_cast<uint8_t>(scan), 0);  // Ctrl arrows, Alt digits
        for (int scan = 0x10; scan <= 0x19; ++scan) add(static_cast<uint8_t>(scan), 0);  // Alt Q to P
        for (int scan = 0x1E; scan <= 0x26; ++scan) add(static_cast<uint8_t>(scan), 0);  // Alt A to L
        for (int scan = 0x2C; scan <= 0x32; ++scan) add(static_cast<uint8_t>(scan), 0);  // Alt Z to M
        add(0x03, 0);                                                   // Ctrl-2
        // Alt with a key of the main block: its scan code, character 0; Alt+Tab; Alt with the
        // cursor block.
        for (int scan = 0x01; scan <= 0x39; ++scan) add(static_cast<uint8_t>(scan), 0);
        add(0xA5, 0);
        for (int scan = 0x97; scan <= 0xA3; ++scan) add(static_cast<uint8_t>(scan), 0);
    }
};

const PcKeyboard& pcKeyboard() {
    static const auto* keyboard = new PcKeyboard;
    return *keyboard;
}

// Decodes from a buffer of exactly `size` bytes.
DecodedKey decodeExactly(const uint8_t* data, size_t size, bool noMoreComing) {
    std::unique_ptr<char[]> exact(new char[size]);
    std::memcpy(exact.get(), data, size);
    return frontend::decodeKey(std::string_view(exact.get(), size), noMoreComing);
}

bool same(const DecodedKey& a, const DecodedKey& b) {
    return a.kind == b.kind && a.keystroke == b.keystroke && a.consumed == b.consumed;
}

std::string describe(const uint8_t* data, size_t size, const DecodedKey& key) {
    char text[64];
    std::snprintf(text, sizeof text, " -> kind %d keystroke %04X consumed %zu", key.kind, key.keystroke, key.consumed);
    return fuzz::quoted(std::string_view(reinterpret_cast<const char*>(data), size)) + text;
}

// A control key the host acts on: its byte, or Esc and its byte (with Alt), or a key sequence
// of the kitty protocol or of modifyOtherKeys (ESC [ ... u, ESC [ 27 ; ... ~) that encodes it,
// also after an Esc (with Alt).
bool controlKey(const uint8_t* data, size_t consumed, uint8_t byte) {
    if (consumed >= 1 && consumed <= 2 && data[consumed - 1] == byte && (consumed == 1 || data[0] == 0x1B)) return true;
    if (consumed >= 5 && data[0] == 0x1B && data[1] == 0x1B) ++data, --consumed;  // with Alt
    return consumed >= 4 && data[0] == 0x1B && data[1] == '[' && (data[consumed - 1] == 'u' || data[consumed - 1] == '~');
}

void checkOne(const uint8_t* data, size_t size, bool noMoreComing, const DecodedKey& key) {
    const std::string detail = describe(data, size, key);
    switch (key.kind) {
    case DecodedKey::NeedMore:
        FUZZ_CHECK(!noMoreComing && key.consumed == 0, detail);
        FUZZ_CHECK(data[0] == 0x1B || data[0] >= 0xC2, detail);
        break;
    case DecodedKey::Keystroke:
        FUZZ_CHECK(pcKeyboard().valid[key.keystroke], detail);
        [[fallthrough]];
    case DecodedKey::Ignored:
        FUZZ_CHECK(key.consumed >= 1 && key.consumed <= size, detail);
        break;
    // Ctrl-C, Ctrl-Z and Ctrl-L (the host's repaint key), also with Alt.
    case DecodedKey::Interrupt: FUZZ_CHECK(controlKey(data, key.consumed, 0x03), detail); break;
    case DecodedKey::Suspend: FUZZ_CHECK(controlKey(data, key.consumed, 0x1A), detail); break;
    case DecodedKey::Repaint: FUZZ_CHECK(controlKey(data, key.consumed, 0x0C), detail); break;
    default:
        FUZZ_CHECK(false, detail);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first key, as more and more of its bytes arrive.
    const DecodedKey whole = decodeExactly(data, size, false);
    checkOne(data, size, false, whole);
    const size_t longestPrefix = size < 48 ? size : 48;
    for (size_t n = 1; n <= longestPrefix; ++n) {
        const DecodedKey early = decodeExactly(data, n, false);
        checkOne(data, n, false, early);
        if (early.kind != DecodedKey::NeedMore)
            FUZZ_CHECK(same(early, whole), describe(data, n, early) + " but later " + describe(data, size, whole));
        const DecodedKey settled = decodeExactly(data, n, true);
        checkOne(data, n, true, settled);
        if (early.kind != DecodedKey::NeedMore) FUZZ_CHECK(same(early, settled), describe(data, n, settled));
    }
    // The whole input, key after key, as the terminal host takes it when nothing more comes.
    size_t at = 0;
    while (at < size) {
        const DecodedKey key = decodeExactly(data + at, size - at, true);
        checkOne(data + at, size - at, true, key);
        at += key.consumed;
    }
    return 0;
}
