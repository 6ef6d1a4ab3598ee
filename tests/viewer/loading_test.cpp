// Loading a text into LineStore, through real files and the DOS services.
#include "loading_fixture.h"
#include "platform/shared/upper_copy.h"
#include "viewer/text_loading.h"

namespace {

// Every entry up to LineCount is exactly 80 characters; every entry behind it is empty.
void expectStoreShape() {
    // Uses ASSERT, so a bad entry ends only this helper, not the calling test; the test still
    // reports the failure with the entry number.
    for (int n = 1; n <= LineCount; ++n) ASSERT_EQ(LineStore[n].size(), 80) << "entry " << n;
    for (int n = LineCount + 1; n <= LineStoreEntries; ++n) ASSERT_TRUE(LineStore[n].empty()) << "entry " << n;
}

// One parameter row: the file's bytes and the entries expected from it; name becomes the test's
// name through the lambda at the end of INSTANTIATE_TEST_SUITE_P.
struct LineCase {
    const char* name;
    std::string file;
    std::vector<std::string> lines;  // the expected first entries, before padding
};

class LineForms : public LoadingTest, public ::testing::WithParamInterface<LineCase> {};

// The file is written as T.TXT but asked for as "t.txt", so each case also relies on the argument
// being upper-cased. No case has more than five lines, so LineCount is 25 in each, and the entries
// behind the expected ones must be 80 blanks.
TEST_P(LineForms, StoredAsDisplayLines) {
    const LineCase& c = GetParam();
    writeFile("T.TXT", c.file);
    commandLine({"t.txt"});
    loadText();
    expectStoreShape();
    EXPECT_EQ(LineCount, 25);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(entry(static_cast<int>(i) + 1), padded(c.lines[i])) << "line " << i + 1;
    for (int n = static_cast<int>(c.lines.size()) + 1; n <= 25; ++n) EXPECT_EQ(entry(n), padded("")) << "line " << n;
}

// Seventy9 puts a tab in column 80; Long300 runs past 255 bytes, and its 'b' half starts at byte
// 151, far behind the 80 kept.
const std::string Seventy9(79, 'x');
const std::string Long300 = std::string(150, 'a') + std::string(150, 'b');

// Tabs go to the next multiple of 8: "ab\tc" puts c in column 9. CR, LF and CR LF each end a line,
// a last line without an end still counts, Ctrl-Z ends the text even mid-line, and other control
// bytes are stored unchanged. After an over-long line, reading resumes at the next line, as "next"
// shows.
INSTANTIATE_TEST_SUITE_P(
    Viewer, LineForms,
    ::testing::Values(
        LineCase{"TabAtPosition1", "\tX\r\n", {"        X"}},
        LineCase{"TabAtPosition8", "1234567\tX\r\n", {"1234567 X"}},
        LineCase{"TabAfterTwoLetters", "ab\tc\r\n", {"ab      c"}},
        LineCase{"TwoTabs", "a\tb\tc\r\n", {"a       b       c"}},
        LineCase{"TabAtPosition80", Seventy9 + "\tYZ\r\n", {Seventy9 + " "}},
        LineCase{"TabBehind80IsDropped", std::string(85, 'k') + "\tq\r\n", {std::string(80, 'k')}},
        LineCase{"TabsPushPast255", "\t" + std::string(254, 'm') + "\r\n", {"        " + std::string(72, 'm')}},
        LineCase{"LineOf100", std::string(100, 'z') + "\r\n", {std::string(80, 'z')}},
        LineCase{"LineOver255RestSkipped", Long300 + "\r\nnext\r\n", {std::string(80, 'a'), "next"}},
        LineCase{"EmptyLine", "\r\nb\r\n", {"", "b"}},
        LineCase{"LineEnds", "cr\rcrlf\r\nlf\nstays\rlast", {"cr", "crlf", "lf", "stays", "last"}},
        LineCase{"OnlyLineFeeds", "one\ntwo\nthree\n", {"one", "two", "three"}},
        LineCase{"CtrlZEndsTheFile", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},
        LineCase{"CtrlZAtALineStart", "a\r\n\x1A" "b\r\n", {"a"}},
        LineCase{"ControlBytesStay", "\x0C\x1B\x01\x7F\xB3\xDB\r\n", {"\x0C\x1B\x01\x7F\xB3\xDB"}},
        LineCase{"EmptyFile", "", {}}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

// lines is how many numbered lines are written, endsWithLineEnd whether the last keeps its CR LF,
// lineCount the expected LineCount.
struct CountCase {
    int lines;
    bool endsWithLineEnd;
    int lineCount;
};

class LineCounts : public LoadingTest, public ::testing::WithParamInterface<CountCase> {};

// The cases follow LineCount = max(25, lines + 2): 23 lines give 25, 24 give 26, 749 give 751,
// with or without a last line end.
TEST_P(LineCounts, TwoBlankLinesBehindAndAtLeast25) {
    const CountCase& c = GetParam();
    std::string text = numberedLines(c.lines);
    // Cuts the final CR LF; with zero lines the text is empty and nothing is cut.
    if (!c.endsWithLineEnd && c.lines > 0) text.resize(text.size() - 2);
    writeFile("N.TXT", text);
    commandLine({"N.TXT"});
    loadText();
    expectStoreShape();
    EXPECT_EQ(LineCount, c.lineCount);
    if (c.lines > 0) EXPECT_EQ(entry(c.lines), padded("line " + std::to_string(c.lines)));
    for (int n = c.lines + 1; n <= LineCount; ++n) EXPECT_EQ(entry(n), padded(""));
}

INSTANTIATE_TEST_SUITE_P(Viewer, LineCounts,
                         ::testing::Values(CountCase{0, true, 25}, CountCase{1, true, 25}, CountCase{22, true, 25},
                                           CountCase{23, true, 25}, CountCase{23, false, 25}, CountCase{24, true, 26},
                                           CountCase{24, false, 26}, CountCase{100, true, 102},
                                           CountCase{749, true, 751}, CountCase{749, false, 751}),
                         [](const ::testing::TestParamInfo<CountCase>& p) {
                             return "Lines" + std::to_string(p.param.lines) + (p.param.endsWithLineEnd ? "" : "NoLastLineEnd");
                         });

// SetUp booted DOS with "txtview" alone, so there is no argument and the name falls back to
// LEESMIJ.TXT in the working directory, which SetUp made drive C:.
TEST_F(LoadingTest, WithoutArgumentLeesmijFromTheCurrentDirectory) {
    writeFile("LEESMIJ.TXT", "welkom\r\n");
    loadText();
    EXPECT_EQ(TextFileName, "LEESMIJ.TXT");
    EXPECT_EQ(entry(1), padded("welkom"));
}

// The host files have lower-case names, yet the upper-cased NOTES.TXT is still found and read.
TEST_F(LoadingTest, ArgumentIsUpperCasedAndOnlyTheFirstCounts) {
    writeFile("notes.txt", "first file\r\n");
    writeFile("other.txt", "second file\r\n");
    commandLine({"notes.txt", "other.txt"});
    loadText();
    EXPECT_EQ(TextFileName, "NOTES.TXT");
    EXPECT_EQ(entry(1), padded("first file"));
}

// The first load fills entries up to 302; expectStoreShape then checks that entries 26 to 302 are
// empty again after the short load.
TEST_F(LoadingTest, EntriesOfAnEarlierLoadAreCleared) {
    writeFile("LONG.TXT", numberedLines(300));
    writeFile("SHORT.TXT", "x\r\n");
    commandLine({"LONG.TXT"});
    loadText();
    commandLine({"SHORT.TXT"});
    loadText();
    EXPECT_EQ(LineCount, 25);
    expectStoreShape();
}

// Only a to z change; byte 0x82 and the punctuation just outside the letter ranges stay.
TEST(UpperCopy, OnlyAToZChange) {
    EXPECT_EQ(upperCopy("leesmij.txt"), "LEESMIJ.TXT");
    EXPECT_EQ(upperCopy("c:\\Map\\b\x82z`{@[.txt"), "C:\\MAP\\B\x82Z`{@[.TXT");
    EXPECT_EQ(upperCopy(""), "");
}

// The failures end the program with exit code 1 and a message line.
using LoadingDeathTest = LoadingTest;

// In the threadsafe style each child runs the test binary again, SetUp included, and reaches the
// same point in the loop. The directory MAP.TXT exists, but reading it fails.
TEST_F(LoadingDeathTest, FailuresEndWithTheirMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::create_directory(root_ + "/MAP.TXT");
    writeFile("TEVEEL.TXT", numberedLines(750));
    writeFile("NOGMEER.TXT", numberedLines(800));
    struct Case {
        const char* argument;
        const char* message;
    };
    // The messages are regular expressions, so dots and backslashes are escaped. 750 lines is
    // already too many, while 749 loads in LineCounts.
    for (const Case c : {Case{"nothere.txt", "Bestand NOTHERE\\.TXT niet gevonden\\."},
                         Case{"map.txt", "Fout bij het lezen van bestand MAP\\.TXT\\."},
                         Case{"teveel.txt", "Te veel regels\\."}, Case{"nogmeer.txt", "Te veel regels\\."},
                         Case{"Z:\\PROC\\SELF\\MEM", "Fout bij het lezen van bestand Z:\\\\PROC\\\\SELF\\\\MEM\\."}}) {
        commandLine({c.argument});
        EXPECT_EXIT(loadText(), ::testing::ExitedWithCode(1), c.message) << c.argument;
    }
}

}  // namespace
