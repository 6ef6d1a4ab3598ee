// The key decoder: terminal bytes in, BIOS keystrokes out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frontend/common/cp437.h"
#include "frontend/common/keys.h"
#include "frontend/terminal/key_decoder.h"

namespace {

using frontend::decodeKey;
using frontend::DecodedKey;
namespace key = frontend::key;

struct KeyCase {
    const char* name;
    std::string bytes;
    uint16_t keystroke;
};

uint16_t f(int n) { return static_cast<uint16_t>(key::F1 + ((n - 1) << 8)); }
uint16_t keystrokeOf(char c) { return frontend::keystrokeOfCharacter(static_cast<uint8_t>(c)); }

struct PartialCase {
    const char* name;
    std::string bytes;
    DecodedKey::Kind kindWhenNoMoreComing;
    uint16_t keystroke;
    size_t consumed;
};

// Each case decodes whole to its keystroke, whether more bytes may come or not.
template <size_t N>
void expectKeystrokes(const KeyCase (&cases)[N]) {
    for (const KeyCase& c : cases) {
        for (bool noMoreComing : {false, true}) {
            const DecodedKey d = decodeKey(c.bytes, noMoreComing);
            EXPECT_EQ(d.kind, DecodedKey::Keystroke) << c.name;
            EXPECT_EQ(d.keystroke, c.keystroke) << c.name;
            EXPECT_EQ(d.consumed, c.bytes.size()) << c.name;
        }
    }
}

// Each case decodes as it says (its kind, keystroke and bytes taken) for each `noMoreComing`.
template <size_t N>
void expectDecoded(const PartialCase (&cases)[N], std::initializer_list<bool> noMoreComing) {
    for (const PartialCase& c : cases) {
        for (const bool noMore : noMoreComing) {
            const DecodedKey d = decodeKey(c.bytes, noMore);
            EXPECT_EQ(d.kind, c.kindWhenNoMoreComing) << c.name;
            EXPECT_EQ(d.keystroke, c.keystroke) << c.name;
            EXPECT_EQ(d.consumed, c.consumed) << c.name;
        }
    }
}

TEST(KeyDecoder, WholeKeysBecomeTheirBiosKeystrokes) {
    const KeyCase cases[] = {
        {"Up", "\x1b[A", key::Up},           {"Up, application mode", "\x1bOA", key::Up},
        {"Up with Ctrl", "\x1b[1;5A", key::Up}, {"Down", "\x1b[B", key::Down},
        {"Right", "\x1b[C", key::Right},     {"Left", "\x1b[D", key::Left},
        {"Left, application mode", "\x1bOD", key::Left},
        {"Home", "\x1b[H", key::Home},       {"Home, vt", "\x1b[1~", key::Home},
        {"Home, rxvt", "\x1b[7~", key::Home}, {"Home, application", "\x1bOH", key::Home},
        {"End", "\x1b[F", key::End},         {"End, vt", "\x1b[4~", key::End},
        {"End, rxvt", "\x1b[8~", key::End},  {"End, application", "\x1bOF", key::End},
        {"PgUp", "\x1b[5~", key::PgUp},      {"PgDn", "\x1b[6~", key::PgDn},
        {"Ins", "\x1b[2~", key::Ins},        {"Del", "\x1b[3~", key::Del},
        {"Shift-Tab", "\x1b[Z", key::ShiftTab},
        {"F1", "\x1bOP", f(1)},              {"F1, vt", "\x1b[11~", f(1)},
        {"F1, Linux console", "\x1b[[A", f(1)}, {"F1 with Shift", "\x1b[1;2P", f(1)},
        {"F2", "\x1bOQ", f(2)},              {"F3", "\x1bOR", f(3)},
        {"F4", "\x1bOS", f(4)},              {"F5", "\x1b[15~", f(5)},
        {"F5, Linux console", "\x1b[[E", f(5)}, {"F6", "\x1b[17~", f(6)},
        {"F7", "\x1b[18~", f(7)},            {"F8", "\x1b[19~", f(8)},
        {"F9", "\x1b[20~", f(9)},            {"F10", "\x1b[21~", f(10)},
        {"F10 with Ctrl", "\x1b[21;5~", f(10)},
        {"Tab", "\t", key::Tab},             {"Enter", "\r", key::Enter},
        {"Enter as line feed", "\n", key::Enter}, {"Keypad Enter", "\x1bOM", key::Enter},
        {"Space", " ", key::Space},          {"Backspace", "\x7f", key::Backspace},
        {"Backspace as Ctrl-H", "\x08", key::Backspace},
        {"a", "a", 0x1E61},                  {"A", "A", 0x1E41},
        {"5", "5", 0x0635},                  {"~", "~", 0x297E},
        {"Ctrl-A", "\x01", 0x1E01},          {"Ctrl-Y", "\x19", 0x1519},
        {"e acute", "\xc3\xa9", 0x0082},     {"u umlaut", "\xc3\xbc", 0x0081},
        {"sharp s", "\xc3\x9f", 0x00E1},     {"A umlaut", "\xc3\x84", 0x008E},
        {"pound sign", "\xc2\xa3", 0x009C},  {"block", "\xe2\x96\x88", 0x00DB},
    };
    expectKeystrokes(cases);
}

TEST(KeyDecoder, EveryUpperHalfGlyphTypedInUtf8GivesItsCodePageByte) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char utf8[4];
        const int n = frontend::utf8OfCp437(static_cast<uint8_t>(byte), utf8);
        const DecodedKey d = decodeKey(std::string(utf8, static_cast<size_t>(n)), false);
        EXPECT_EQ(d.kind, DecodedKey::Keystroke) << byte;
        EXPECT_EQ(d.keystroke, byte) << byte;
        EXPECT_EQ(d.consumed, static_cast<size_t>(n)) << byte;
    }
}


TEST(KeyDecoder, CutSequencesWaitAndAreSettledWhenNoMoreComes) {
    const PartialCase cases[] = {
        {"lone Esc", "\x1b", DecodedKey::Keystroke, key::Esc, 1},
        {"CSI introducer", "\x1b[", DecodedKey::Keystroke, 0x1A00, 2},
        {"CSI with a parameter", "\x1b[1;", DecodedKey::Ignored, 0, 4},
        {"SS3 introducer", "\x1bO", DecodedKey::Keystroke, 0x1800, 2},
        {"Linux console function key", "\x1b[[", DecodedKey::Ignored, 0, 3},
        {"first byte of e acute", "\xc3", DecodedKey::Ignored, 0, 1},
        {"two bytes of a block", "\xe2\x96", DecodedKey::Ignored, 0, 2},
    };
    for (const PartialCase& c : cases) {
        const DecodedKey waiting = decodeKey(c.bytes, false);
        EXPECT_EQ(waiting.kind, DecodedKey::NeedMore) << c.name;
        EXPECT_EQ(waiting.consumed, 0u) << c.name;
        const DecodedKey settled = decodeKey(c.bytes, true);
        EXPECT_EQ(settled.kind, c.kindWhenNoMoreComing) << c.name;
        EXPECT_EQ(settled.keystroke, c.keystroke) << c.name;
        EXPECT_EQ(settled.consumed, c.consumed) << c.name;
    }
}

TEST(KeyDecoder, OddInputMeansNoKeyOrOnlyItsOwnKey) {
    const PartialCase cases[] = {
        {"Ctrl-C", "\x03", DecodedKey::Interrupt, 0, 1},
        {"Ctrl-Z", "\x1a", DecodedKey::Suspend, 0, 1},
        {"a key and the next", "\x1b[Ab", DecodedKey::Keystroke, key::Up, 3},
        {"device attributes report", "\x1b[?1;2c", DecodedKey::Ignored, 0, 7},
        {"cursor position report", "\x1b[12;40R", DecodedKey::Ignored, 0, 8},
        {"unknown tilde key", "\x1b[99~", DecodedKey::Ignored, 0, 5},
        {"unknown SS3 key", "\x1bOz", DecodedKey::Ignored, 0, 3},
        {"control byte inside CSI", "\x1b[1\x03", DecodedKey::Ignored, 0, 3},
        {"NUL", std::string(1, '\0'), DecodedKey::Ignored, 0, 1},
        {"byte that starts no character", "\xff", DecodedKey::Ignored, 0, 1},
        {"continuation byte alone", "\x80", DecodedKey::Ignored, 0, 1},
        {"overlong encoding", "\xe0\x80\x80", DecodedKey::Ignored, 0, 3},
        {"surrogate", "\xed\xa0\x80", DecodedKey::Ignored, 0, 3},
        {"lead byte without continuation", "\xc3(", DecodedKey::Ignored, 0, 1},
        {"character outside the code page", "\xe2\x82\xac", DecodedKey::Ignored, 0, 3},
        {"glyph of a control byte (left arrow)", "\xe2\x86\x90", DecodedKey::Ignored, 0, 3},
        {"endless CSI", "\x1b[" + std::string(5000, '1'), DecodedKey::Ignored, 0, 4096},
    };
    expectDecoded(cases, {false});
}

// An Esc byte that comes with the bytes of another key is that key typed with Alt: what a PC
// keyboard gives for it, which is never the key itself (Alt+Enter is not Enter, Alt+Up not Up).
TEST(KeyDecoder, EscWithAnotherKeyIsThatKeyWithAlt) {
    const KeyCase cases[] = {
        {"Alt+Enter", "\x1b\r", 0x1C00},         {"Alt+x", "\x1bx", 0x2D00},
        {"Alt+X", "\x1bX", 0x2D00},              {"Alt+1", "\x1b" "1", 0x7800},
        {"Alt+=", "\x1b=", 0x8300},              {"Alt+Space", "\x1b ", 0x3900},
        {"Alt+Tab", "\x1b\t", 0xA500},           {"Alt+Backspace", "\x1b\x7f", 0x0E00},
        {"Alt+Ctrl-A", "\x1b\x01", 0x1E00},      {"Alt+Up", "\x1b\x1b[A", 0x9800},
        {"Alt+Down, application mode", "\x1b\x1bOB", 0xA000},
        {"Alt+F1", "\x1b\x1bOP", 0x6800},         {"Alt+F10", "\x1b\x1b[21~", 0x7100},
        {"Alt+Del", "\x1b\x1b[3~", 0xA300},       {"Alt+Shift-Tab", "\x1b\x1b[Z", 0xA500},
        {"Alt+Up, as a modifier", "\x1b[1;3A", 0x9800}, {"Ctrl+Alt+End, as a modifier", "\x1b[1;7F", 0x9F00},
        {"Alt+F5, as a modifier", "\x1b[15;3~", 0x6C00}, {"Alt+F1, as a modifier", "\x1b[1;3P", 0x6800},
    };
    expectKeystrokes(cases);
    const PartialCase settled[] = {
        // Esc, Esc: Alt+Esc once no more comes (a sequence may still follow the second Esc).
        {"Alt+Esc", "\x1b\x1b", DecodedKey::Keystroke, 0x0100, 2},
        // ESC [ and ESC O begin sequences: on their own they are Alt+[ and Alt+O.
        {"Alt+[", "\x1b[", DecodedKey::Keystroke, 0x1A00, 2},
        {"Alt+O", "\x1bO", DecodedKey::Keystroke, 0x1800, 2},
        // A character without a key of its own has nothing with Alt.
        {"Alt+e acute", "\x1b\xc3\xa9", DecodedKey::Ignored, 0, 3},
        {"Alt+Ctrl-C still interrupts", "\x1b\x03", DecodedKey::Interrupt, 0, 2},
    };
    expectDecoded(settled, {true});
}

// A command may leave the terminal sending keys in the kitty keyboard protocol's encoding, or in
// xterm's modifyOtherKeys: each is the key it stands for, as the same key sent the usual way.
TEST(KeyDecoder, KeysOfTheKittyProtocolAndModifyOtherKeysAreTheKeysTheyStandFor) {
    const KeyCase cases[] = {
        {"Esc", "\x1b[27u", key::Esc},                  {"Enter", "\x1b[13u", key::Enter},
        {"Tab", "\x1b[9u", key::Tab},                   {"Shift-Tab", "\x1b[9;2u", key::ShiftTab},
        {"Backspace", "\x1b[127u", key::Backspace},     {"a", "\x1b[97u", 0x1E61},
        {"Shift-a, without its shifted key", "\x1b[97;2u", 0x1E41},
        {"Shift-1, with its shifted key", "\x1b[49:33;2u", keystrokeOf('!')},
        {"a with its text", "\x1b[97;1;97u", 0x1E61}, {"a pressed again (repeat)", "\x1b[97;1:2u", 0x1E61},
        {"Ctrl-a", "\x1b[97;5u", 0x1E01},               {"Alt-x", "\x1b[120;3u", 0x2D00},
        {"Alt-Up", "\x1b[1;3A", 0x9800},                {"e acute", "\x1b[233u", 0x0082},
        {"Esc as the protocol's own key", "\x1b[57344u", key::Esc},
        {"keypad Enter", "\x1b[57414u", key::Enter},    {"keypad 5", "\x1b[57404u", 0x0635},
        {"keypad Up", "\x1b[57419u", key::Up},          {"keypad Page Down", "\x1b[57422u", key::PgDn},
        {"F1", "\x1b[57364u", f(1)},                    {"F10", "\x1b[57373u", f(10)},
        {"F3 as kitty sends it", "\x1b[13~", f(3)},     {"Up with Num Lock on", "\x1b[1;129A", key::Up},
        {"modifyOtherKeys: Enter with Ctrl", "\x1b[27;5;13~", key::Enter},
        {"modifyOtherKeys: Esc", "\x1b[27;1;27~", key::Esc},
        {"modifyOtherKeys: Shift-a", "\x1b[27;2;65~", 0x1E41},
        {"modifyOtherKeys: Tab with Shift", "\x1b[27;2;9~", key::ShiftTab},
        {"a kitty key with a long text", "\x1b[97;1;97:98:99:100:101:102:103:104:105:106u", 0x1E61},
    };
    expectKeystrokes(cases);
    const PartialCase others[] = {
        {"Ctrl-c breaks", "\x1b[99;5u", DecodedKey::Interrupt, 0, 7},
        {"Ctrl-z suspends", "\x1b[122;5u", DecodedKey::Suspend, 0, 8},
        {"Ctrl-l repaints", "\x1b[108;5u", DecodedKey::Repaint, 0, 8},
        {"modifyOtherKeys: Ctrl-c", "\x1b[27;5;99~", DecodedKey::Interrupt, 0, 10},
        {"a key let go", "\x1b[97;1:3u", DecodedKey::Ignored, 0, 9},
        {"Up let go", "\x1b[1;1:3A", DecodedKey::Ignored, 0, 8},
        {"Shift on its own", "\x1b[57441;2u", DecodedKey::Ignored, 0, 10},
        {"a media key", "\x1b[57428u", DecodedKey::Ignored, 0, 8},
        {"no code at all", "\x1b[u", DecodedKey::Ignored, 0, 3},
        {"the flags the terminal reports", "\x1b[?1u", DecodedKey::Ignored, 0, 5},
    };
    expectDecoded(others, {false});
}

// What a terminal sends as an answer is never a key, nor the bytes after its start: the strings of
// OSC, DCS, APC and PM to their end, a mouse report in its first form. Ctrl-L is the host's key.
TEST(KeyDecoder, AnswersAreNoKeysAndCtrlLRepaints) {
    const std::string osc = "\x1b]11;rgb:0000/0000/0000";
    const PartialCase cases[] = {
        {"a colour, ended by ST", osc + "\x1b\\", DecodedKey::Ignored, 0, osc.size() + 2},
        {"a colour, ended by BEL", osc + "\x07", DecodedKey::Ignored, 0, osc.size() + 1},
        {"a colour and a key after it", osc + "\x07" "a", DecodedKey::Ignored, 0, osc.size() + 1},
        {"a capability (DCS)", "\x1bP1+r636f6c6f7273=323536\x1b\\", DecodedKey::Ignored, 0, 26},
        {"a graphics answer (APC)", "\x1b_Gi=1;OK\x1b\\", DecodedKey::Ignored, 0, 11},
        {"a string broken off by a key", "\x1b]11;rgb\x1b[A", DecodedKey::Ignored, 0, 8},
        {"a mouse report, first form", "\x1b[M !!", DecodedKey::Ignored, 0, 6},
        {"a cursor position report in row 1", "\x1b[1;5R", DecodedKey::Ignored, 0, 6},
        {"Ctrl-L", "\x0c", DecodedKey::Repaint, 0, 1},
        {"Alt+Ctrl-L", "\x1b\x0c", DecodedKey::Repaint, 0, 2},
    };
    expectDecoded(cases, {false, true});
    // A string not ended yet waits for its end; when no more comes, it is dropped as it stands.
    // The two bytes that begin one are Alt with the key when nothing follows.
    EXPECT_EQ(decodeKey(osc, false).kind, DecodedKey::NeedMore);
    EXPECT_EQ(decodeKey(osc, true).consumed, osc.size());
    EXPECT_EQ(decodeKey(osc + "\x1b", false).kind, DecodedKey::NeedMore);
    EXPECT_EQ(decodeKey("\x1b]", false).kind, DecodedKey::NeedMore);
    const DecodedKey altBracket = decodeKey("\x1b]", true);
    EXPECT_EQ(altBracket.kind, DecodedKey::Keystroke);
    EXPECT_EQ(altBracket.keystroke, 0x1B00);
    EXPECT_EQ(decodeKey("\x1b[M !", false).kind, DecodedKey::NeedMore);
    // A long sequence is waited for to its final byte, so that it is dropped whole whether that
    // byte comes in the same read or a later one (cut at a fixed length, its rest became keys).
    const std::string longReport = "\x1b[>" + std::string(40, '1') + "c";
    EXPECT_EQ(decodeKey(longReport.substr(0, 40), false).kind, DecodedKey::NeedMore);
    EXPECT_EQ(decodeKey(longReport, false).consumed, longReport.size());
}

// Any bytes at all are taken apart to the end once no more come, a little at each step.
TEST(KeyDecoder, ArbitraryBytesAreAlwaysConsumed) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<char>(seed >> 24);
    };
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int length = 1 + round % 40;
        for (int i = 0; i < length; ++i) {
            // Plenty of Esc, '[' and digits, so that sequences are started and broken.
            const int pick = (seed >> 8) % 4;
            const char c = next();
            bytes += pick == 0 ? '\x1b' : pick == 1 ? '[' : pick == 2 ? static_cast<char>('0' + (c & 7)) : c;
        }
        size_t steps = 0;
        while (!bytes.empty()) {
            const DecodedKey d = decodeKey(bytes, true);
            ASSERT_NE(d.kind, DecodedKey::NeedMore);
            ASSERT_GE(d.consumed, 1u);
            ASSERT_LE(d.consumed, bytes.size());
            bytes.erase(0, d.consumed);
            ASSERT_LT(++steps, 100u);
        }
    }
}

}  // namespace
