// Placeholder expansion and the generic replacement under it.
#include <gtest/gtest.h>

#include <string>

#include "host_files.h"
#include "shell/placeholders.h"
#include "shell/shell.h"

namespace {

// Each test sets the globals expandPlaceholders reads: SourceDir with its trailing backslash,
// SourceDrive, and an empty DestDir.
class Placeholders : public ::testing::Test {
protected:
    void SetUp() override {
        SourceDir = "C:\\MENU\\";
        SourceDrive = "C:";
        DestDir.clear();
    }
    // Expands a copy of the text and gives it back as a host string.
    static std::string expanded(const std::string& before) {
        Text255 text = toText(before);
        expandPlaceholders(text);
        return std::string(text.view());
    }
};

struct ExpandCase {
    const char* before;
    const char* after;
};

// Only exact upper-case placeholders are replaced, and [SRC] drops the directory's trailing
// backslash, so "C:\MENU\" gives "C:\MENU". Afterwards every run of backslashes becomes one, which
// turns "\\\server" into "\server"; with DestDir empty, [DST] and [DST_DRIVE] give nothing.
TEST_F(Placeholders, WorkedExamples) {
    for (const ExpandCase c : {
             ExpandCase{"copy [SRC]\\A.TXT [DST]B.TXT", "copy C:\\MENU\\A.TXT B.TXT"},
             ExpandCase{"[SRC_DRIVE]", "C:"},
             ExpandCase{"cd [SRC]\\\\SUB", "cd C:\\MENU\\SUB"},
             ExpandCase{"[src]\\A.TXT", "[src]\\A.TXT"},
             ExpandCase{"", ""},
             ExpandCase{"echo hallo", "echo hallo"},
             ExpandCase{"[SRC] [SRC] [SRC_DRIVE][SRC_DRIVE]", "C:\\MENU C:\\MENU C:C:"},
             ExpandCase{"a[DST]b[DST_DRIVE]c", "abc"},
             ExpandCase{"[ SRC] [Src] [SRC ] [TMP]", "[ SRC] [Src] [SRC ] [TMP]"},
             ExpandCase{"\\\\server\\\\\\share", "\\server\\share"},
             ExpandCase{"x\\\\\\\\\\y", "x\\y"},
         }) {
        EXPECT_EQ(expanded(c.before), c.after) << c.before;
    }
}

// With SourceDir "C:\" the single backslash goes too, so [SRC] alone is "C:" and "[SRC]\A.TXT" is
// still "C:\A.TXT".
TEST_F(Placeholders, RootDirectoryLosesOnlyItsOneBackslash) {
    SourceDir = "C:\\";
    EXPECT_EQ(expanded("[SRC]\\A.TXT"), "C:\\A.TXT");
    EXPECT_EQ(expanded("[SRC]"), "C:");
}

// The backslashes collapse in the result, so those from values and those from the text merge
// alike.
TEST_F(Placeholders, BackslashesOfAValueJoinThoseOfTheText) {
    EXPECT_EQ(expanded("[SRC]\\\\[SRC_DRIVE]\\"), "C:\\MENU\\C:\\");
}

// 100 + 1 + 100 + 1 = 202 bytes leave room for 53 of the third value, 255 in all, and the cut is
// reported as true.
TEST_F(Placeholders, ReplacementThatMakesTheTextTooLongIsCutAndReported) {
    SourceDir = toText(std::string(100, 'D') + "\\");
    Text255 text = "[SRC] [SRC] [SRC]";
    EXPECT_TRUE(expandPlaceholders(text));
    EXPECT_EQ(std::string(text.view()), std::string(100, 'D') + " " + std::string(100, 'D') + " " + std::string(53, 'D'));
}

// 250 D's plus " [SRC_DRIVE]" would make 262 bytes; the cut at 255 leaves " [SRC", which no longer
// matches any placeholder.
TEST_F(Placeholders, PlaceholderShortenedByTheCutIsNoLongerRecognised) {
    SourceDir = toText(std::string(250, 'D') + "\\");
    Text255 text = "[SRC] [SRC_DRIVE]";
    EXPECT_TRUE(expandPlaceholders(text));
    EXPECT_EQ(std::string(text.view()), std::string(250, 'D') + " [SRC");
}

// A cut is reported only when the text passed 255 bytes: 201 bytes fit, and 250 D's plus five
// backslashes reach exactly 255 before collapsing to 251.
TEST_F(Placeholders, TextThatStillFitsIsNotReportedAsCut) {
    SourceDir = toText(std::string(100, 'D') + "\\");
    Text255 text = "[SRC] [SRC]";
    EXPECT_FALSE(expandPlaceholders(text));
    EXPECT_EQ(text.size(), 201);
    SourceDir = toText(std::string(250, 'D') + "\\");
    text = "[SRC]\\\\\\\\\\";  // 255 bytes on the way, 251 in the end
    EXPECT_FALSE(expandPlaceholders(text));
    EXPECT_EQ(std::string(text.view()), std::string(250, 'D') + "\\");
}

// After each replacement the search starts again at the text's start, so "[SR[SRC]C]" loses the
// inner "[SRC]" and then the one it joined; an empty pattern is never found, and a replacement
// equal to its pattern leaves the text as it was.
TEST(ReplaceAll, SearchesAgainFromTheStartAfterEveryReplacement) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* after;
    };
    for (const Case c : {
             Case{"aXbXc", "X", "", "abc"},
             Case{"[SR[SRC]C]", "[SRC]", "", ""},  // a replacement joins a new occurrence
             Case{"abc", "", "z", "abc"},          // an empty pattern is never found
             Case{"aaa", "a", "a", "aaa"},         // a replacement equal to its pattern
             Case{"", "a", "b", ""},
         }) {
        Text255 text = c.text;
        EXPECT_FALSE(replaceAll(text, c.pattern, c.replacement)) << c.text;
        EXPECT_EQ(text.view(), c.after) << c.text;
    }
}

// "b" to "bb" grows the text on every round until the 255-byte limit cuts it, which ends the loop
// and is reported as true: "a" plus 254 b's.
TEST(ReplaceAll, ReplacementHoldingItsPatternGrowsUntilTheCutUndoesIt) {
    Text255 text = "ab";
    EXPECT_TRUE(replaceAll(text, "b", "bb"));
    EXPECT_EQ(std::string(text.view()), "a" + std::string(254, 'b'));
}

}  // namespace
