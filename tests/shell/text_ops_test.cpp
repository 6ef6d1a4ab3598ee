// upperCopy and trimBlanks.
#include <gtest/gtest.h>

#include "platform/shared/upper_copy.h"
#include "shell/text_ops.h"

namespace {

struct TextCase {
    const char* before;
    const char* after;
};

// Only bytes 'a' to 'z' change: their neighbours '`' and '{' and code page bytes above 0x7F stay.
// A full 255-byte text keeps its length, its last byte becoming 'A' + 254 % 26, that is 'U'.
TEST(TextOps, UpperCopyRaisesOnlyAToZ) {
    for (const TextCase c : {TextCase{"", ""}, TextCase{"abc xyz", "ABC XYZ"}, TextCase{"Menu_a=b", "MENU_A=B"},
                             TextCase{"\x81\x82\xA4", "\x81\x82\xA4"},  // accented letters stay
                             TextCase{"`az{@AZ[", "`AZ{@AZ["}}) {
        EXPECT_EQ(upperCopy(c.before).view(), c.after) << c.before;
    }
    Text255 full;
    for (int i = 0; i < 255; ++i) full.append(static_cast<uint8_t>('a' + i % 26));
    EXPECT_EQ(upperCopy(full).size(), 255);
    EXPECT_EQ(upperCopy(full).at(254), 'A' + 254 % 26);
}

// Only spaces and tabs go, and only at the two ends: blanks inside and a leading carriage return
// stay.
TEST(TextOps, TrimBlanksRemovesSpacesAndTabsAtBothEnds) {
    for (const TextCase c : {TextCase{"", ""}, TextCase{"   ", ""}, TextCase{"\t \t", ""}, TextCase{"a", "a"},
                             TextCase{"  a b  ", "a b"}, TextCase{"\ta\t", "a"}, TextCase{"a \t b", "a \t b"},
                             TextCase{"\x0D" "a", "\x0D" "a"}}) {
        EXPECT_EQ(trimBlanks(c.before).view(), c.after) << c.before;
    }
}

}  // namespace
