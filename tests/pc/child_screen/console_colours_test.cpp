// A terminal's colours as text attributes.
#include "pc/child_screen/console_colours.h"

#include <gtest/gtest.h>

namespace {

using pc::attributeOfTerminalColours;
using pc::TerminalDefault;
using pc::TerminalRgb;

uint8_t plain(int foreground, int background) {
    return attributeOfTerminalColours(foreground, background, false, false, false);
}

TEST(ConsoleColours, TheTerminalsSixteenAreTheTextColoursInTheirOwnOrder) {
    // Black, red, green, yellow, blue, magenta, cyan, white, and their bright halves.
    const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(plain(i, TerminalDefault), expected[i]) << i;
        EXPECT_EQ(pc::terminalColourOfText(expected[i]), i) << i;
    }
    EXPECT_EQ(plain(TerminalDefault, TerminalDefault), 0x07);
    EXPECT_EQ(plain(3, 4), 0x16);
}

TEST(ConsoleColours, BoldBrightensReverseSwapsAndBlinkIsTheTopBit) {
    EXPECT_EQ(attributeOfTerminalColours(1, TerminalDefault, true, false, false), 0x0C);
    EXPECT_EQ(attributeOfTerminalColours(9, TerminalDefault, true, false, false), 0x0C);
    EXPECT_EQ(attributeOfTerminalColours(TerminalDefault, TerminalDefault, false, true, false), 0x70);
    EXPECT_EQ(attributeOfTerminalColours(2, TerminalDefault, false, false, true), 0x82);
    // A bright background has no room beside the blink bit: its dark half.
    EXPECT_EQ(plain(15, 9), 0x4F);
}

TEST(ConsoleColours, OtherColoursTakeTheNearestTextColour) {
    EXPECT_EQ(plain(46, TerminalDefault), 2);    // the cube's pure green: dark green is nearer
    EXPECT_EQ(plain(83, TerminalDefault), 10);   // a light green
    EXPECT_EQ(plain(232, TerminalDefault), 0);   // the darkest grey
    EXPECT_EQ(plain(240, TerminalDefault), 8);   // a dark grey
    EXPECT_EQ(plain(244, TerminalDefault), 7);   // a middle grey, nearer the light one
    EXPECT_EQ(plain(255, TerminalDefault), 15);  // the lightest grey of the ramp
    EXPECT_EQ(plain(TerminalRgb | 0xFAFAFA, TerminalDefault), 15);
    EXPECT_EQ(plain(TerminalRgb | 0xA05000, TerminalDefault), 6);  // brown
}

}  // namespace
