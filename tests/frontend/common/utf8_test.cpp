/*
 * These tests check how firstUtf8Character reads the first character of a byte string. Each result
 * gives a status (Complete, Invalid or Incomplete), the decoded value and the number of bytes
 * used.
 */
#include "frontend/common/utf8.h"

#include <gtest/gtest.h>

using frontend::firstUtf8Character;
using frontend::Utf8Character;

TEST(Utf8, AsciiIsOneByte) {
    const Utf8Character c = firstUtf8Character("Ab");
    EXPECT_EQ(c.status, Utf8Character::Complete);
    EXPECT_EQ(c.value, U'A');
    EXPECT_EQ(c.length, 1u);
}

TEST(Utf8, TwoThreeAndFourByteCharacters) {
    EXPECT_EQ(firstUtf8Character("\xC3\xA9").value, U'\u00E9');
    EXPECT_EQ(firstUtf8Character("\xE2\x86\x90x").value, U'\u2190');
    EXPECT_EQ(firstUtf8Character("\xE2\x86\x90x").length, 3u);
    const Utf8Character emoji = firstUtf8Character("\xF0\x9F\x98\x80");
    EXPECT_EQ(emoji.status, Utf8Character::Complete);
    EXPECT_EQ(emoji.value, U'\U0001F600');
    EXPECT_EQ(emoji.length, 4u);
}

// Continuation bytes, C0 and C1 (which could only start overlong forms) and F5 or higher are each
// rejected on their own.
TEST(Utf8, AByteThatCannotBeginACharacterIsSkippedAlone) {
    for (const char* bytes : {"\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xF5\x80\x80\x80", "\xFF"}) {
        const Utf8Character c = firstUtf8Character(bytes);
        EXPECT_EQ(c.status, Utf8Character::Invalid) << bytes;
        EXPECT_EQ(c.length, 1u);
    }
}

// The 'A' is left out of the bad character's length, so it can be read next.
TEST(Utf8, AMissingContinuationEndsTheBadCharacterBeforeIt) {
    const Utf8Character c = firstUtf8Character("\xE2\x86" "A");
    EXPECT_EQ(c.status, Utf8Character::Invalid);
    EXPECT_EQ(c.length, 2u);
}

TEST(Utf8, OverlongFormsSurrogatesAndValuesPastTheLastAreInvalidAsAWhole) {
    // These are an overlong encoding of zero, the surrogate U+D800 and U+110000.
    for (const char* bytes : {"\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        const Utf8Character c = firstUtf8Character(bytes);
        EXPECT_EQ(c.status, Utf8Character::Invalid);
        EXPECT_EQ(c.length, std::string_view(bytes).size());
    }
}

// Running out of bytes mid-character is reported separately from bad bytes, and the length covers
// what is there.
TEST(Utf8, BytesEndingInsideACharacterAreIncomplete) {
    const Utf8Character c = firstUtf8Character("\xF0\x9F\x98");
    EXPECT_EQ(c.status, Utf8Character::Incomplete);
    EXPECT_EQ(c.length, 3u);
}
