// The built txtview, run headless as a user or a script would run it: keys from VPC_KEYS, the
// screen from VPC_DUMP, and its exit code.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/process.h"

namespace {

const std::string Txtview = std::string(BUILD_DIR) + "/programs/txtview/txtview";

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/txtview_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    struct Result {
        int exitCode = -1;
        std::string out;                  // standard output
        std::vector<std::string> rows;    // the 25 displayed rows of the dump
        std::vector<std::string> attrs;   // their attribute rows
        std::map<std::string, std::string> values;  // mode, start, rowscan, linecompare, ...
    };

    // Starts txtview in `cwd` with the environment additions; with `signo`, sends it once the
    // display runs.
    Result run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
               const std::string& cwd = "", int signo = 0) {
        support::HeadlessRun start{.program = Txtview, .arguments = args, .directory = cwd.empty() ? dir_ : cwd};
        for (const auto& [name, value] : env) start.environment.emplace_back(name, value);
        support::HeadlessProcess process(start);
        if (signo) {
            // The signal comes once the display runs: loading the text takes the program some
            // milliseconds of processor time (under a third of a second with the sanitizers), its
            // frames all it can get (the virtual clock runs as fast as it polls), so a second and
            // a half of it is well into the display.
            EXPECT_TRUE(support::waitForProcessorTime(process.pid(), 1.5, 120000)) << "txtview ended early";
            process.signal(signo);
        }
        const support::RunOutcome ran = process.wait();
        EXPECT_FALSE(ran.timedOut) << "txtview did not end";
        Result r;
        r.exitCode = ran.exitCode;
        r.out = ran.output;
        r.rows = ran.dump.rows;
        r.attrs = ran.dump.attributeRows;
        for (const auto& [key, value] : ran.dump.values)
            if (key.rfind("dac ", 0) != 0) r.values[key] = value;
        return r;
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
    // Lines "0000 ..." to "nnnn ...", CR LF ended.
    static std::string numberedText(int lines) {
        std::string text;
        for (int j = 0; j < lines; ++j) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%04d text line\r\n", j);
            text += buffer;
        }
        return text;
    }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    std::string dir_;
};

TEST_F(ProgramTest, ScrollsAndTheDumpShowsTheView) {
    writeFile("LEESMIJ.TXT", numberedText(300));
    // One down arrow at frame 20: after frame 200 the view has moved about 180 scan lines.
    const Result r = run({}, {{"VPC_KEYS", "@20,Down"}, {"VPC_FRAMES", "200"}});
    EXPECT_EQ(r.exitCode, 3) << "switched off by the frame limit";
    ASSERT_EQ(r.rows.size(), 25u);
    EXPECT_EQ(r.values.at("linecompare"), "384");
    EXPECT_EQ(r.values.at("pan"), "255");
    const int start = std::stoi(r.values.at("start"));
    const int rowScan = std::stoi(r.values.at("rowscan"));
    EXPECT_EQ((start - 1) % 80, 0);
    const int ringRow = (start - 1) / 80 - 1;
    const int pixel = ringRow * 16 + rowScan;  // the first copy holds the view below pixel 400
    EXPECT_GT(pixel, 150);
    EXPECT_LT(pixel, 200);
    // A row shows the line that covers its middle scan line.
    for (int row = 0; row < 24; ++row) {
        char want[32];
        std::snprintf(want, sizeof want, "%04d text line", (pixel + 16 * row + 8) / 16);
        EXPECT_EQ(trimmed(r.rows[row]), want) << "row " << row + 1;
    }
    EXPECT_EQ(trimmed(r.rows[24]), " ↑↓ Scrollen  Esc Einde");
    EXPECT_EQ(r.attrs[0].substr(0, 4), "1F1F");
    EXPECT_EQ(r.attrs[24].substr(0, 8), "70747470");
    EXPECT_EQ(r.values.at("cursor"), "hidden");
}

TEST_F(ProgramTest, EscEndsWithExitCode0AndMode3) {
    writeFile("LEESMIJ.TXT", numberedText(100));
    const Result r = run({}, {{"VPC_KEYS", "Down,Down,@100,Esc"}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.values.at("mode"), "3");
    EXPECT_EQ(r.values.at("linecompare"), "1023") << "mode 3 set afresh";
    EXPECT_EQ(r.values.at("start"), "0");
    EXPECT_EQ(trimmed(r.rows[0]), "");
    const int frame = std::stoi(r.values.at("frame"));
    EXPECT_GE(frame, 100);
    EXPECT_LT(frame, 110);
}

TEST_F(ProgramTest, EscTypedAheadEndsAfterTheFirstFrame) {
    writeFile("LEESMIJ.TXT", numberedText(100));
    const Result r = run({}, {{"VPC_KEYS", "Esc"}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_LT(std::stoi(r.values.at("frame")), 10);
}

TEST_F(ProgramTest, TheDemoTextLoads) {
    const Result r = run({}, {{"VPC_FRAMES", "3"}}, std::string(SOURCE_DIR) + "/examples/demo");
    EXPECT_EQ(r.exitCode, 3);
    ASSERT_EQ(r.rows.size(), 25u);
    EXPECT_NE(r.rows[0].find("╔═══"), std::string::npos);
}

// A text written on this host ends its lines with bare line feeds; it shows line under line, as
// the same text with CR LF line ends does.
TEST_F(ProgramTest, TextWithLineFeedLineEndsShowsItsLines) {
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(lineEnd[0] == '\n' ? "LF" : lineEnd[1] ? "CR LF" : "CR");
        writeFile("LEESMIJ.TXT", std::string("GNU GENERAL PUBLIC LICENSE") + lineEnd + lineEnd + "Version 3" + lineEnd);
        const Result r = run({}, {{"VPC_FRAMES", "3"}});
        ASSERT_EQ(r.rows.size(), 25u);
        EXPECT_EQ(trimmed(r.rows[0]), "GNU GENERAL PUBLIC LICENSE");
        EXPECT_EQ(trimmed(r.rows[1]), "");
        EXPECT_EQ(trimmed(r.rows[2]), "Version 3");
        EXPECT_EQ(trimmed(r.rows[3]), "");
    }
}

// The failures: a message on the screen (not on standard output, even when it is redirected)
// and exit code 1.
TEST_F(ProgramTest, FailuresShowTheirMessageAndExitWith1) {
    std::filesystem::create_directory(dir_ + "/MAP");
    writeFile("LANG.TXT", numberedText(750));
    writeFile("GOED.TXT", numberedText(749));
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string message;
        int exitCode;
    };
    const Case cases[] = {
        {{}, {}, "Bestand LEESMIJ.TXT niet gevonden.", 1},
        {{"weg.txt"}, {}, "Bestand WEG.TXT niet gevonden.", 1},
        {{"map"}, {}, "Fout bij het lezen van bestand MAP.", 1},
        {{"lang.txt"}, {}, "Te veel regels.", 1},
        {{"z:\\proc\\self\\mem"}, {}, "Fout bij het lezen van bestand Z:\\PROC\\SELF\\MEM.", 1},
        {{"goed.txt"}, {{"VPC_ADAPTER", "ega"}}, "VGA vereist.", 1},
        {{"goed.txt", "weg.txt"}, {{"VPC_KEYS", "Esc"}}, "", 0},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args, c.env);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.exitCode, c.exitCode);
        ASSERT_EQ(r.rows.size(), 25u);
        EXPECT_EQ(trimmed(r.rows[0]), c.message);
        EXPECT_EQ(r.out, "") << "nothing on standard output";
    }
}

// Ctrl-C while the text moves ends the display as Esc does; other stops still leave mode 3.
TEST_F(ProgramTest, BreakingOff) {
    writeFile("LEESMIJ.TXT", numberedText(749));
    struct Case {
        int signo;
        int exitCode;
    };
    for (const Case c : {Case{SIGINT, 0}, Case{SIGTERM, 128 + SIGTERM}}) {
        // No Esc in the script, and a script that is never used up (it waits for a frame that never
        // comes): the display runs until the signal comes.
        const Result r = run({}, {{"VPC_KEYS", "Down,Down,Down,@4000000000"}}, "", c.signo);
        SCOPED_TRACE(c.signo);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.values.at("mode"), "3");
        EXPECT_EQ(r.values.at("linecompare"), "1023") << "mode 3 set again";
        EXPECT_GT(std::stoi(r.values.at("frame")), 25) << "the display had been running";
    }
}

}  // namespace

namespace {

// Headless with the script used up: a display that only polls the keyboard and whose picture no
// longer changes is switched off after 70 unchanged frames, its screen dumped; a picture still
// moving runs on, and VPC_FRAMES still caps any run.
TEST_F(ProgramTest, AnIdleDisplayIsSwitchedOff) {
    struct Case {
        const char* name;
        int lines;
        const char* keys;
        const char* frames;  // VPC_FRAMES, "" for none
        int fromFrame, toFrame;  // the frame at the end lies in [from, to]
        const char* lastRow;     // the last text row shown
    };
    const Case cases[] = {
        {"at rest from the start", 10, "", "", 70, 80, ""},
        {"scrolled to the end first", 749, "Down,Down,Down", "", 1000, 100000, "0748 text line"},
        {"the frame limit comes first", 10, "", "30", 30, 30, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("LEESMIJ.TXT", numberedText(c.lines));
        std::map<std::string, std::string> env{{"VPC_KEYS", c.keys}};
        if (*c.frames) env["VPC_FRAMES"] = c.frames;
        const Result r = run({}, env);
        EXPECT_EQ(r.exitCode, 3);
        ASSERT_EQ(r.rows.size(), 25u);
        const int frame = std::stoi(r.values.at("frame"));
        EXPECT_GE(frame, c.fromFrame);
        EXPECT_LE(frame, c.toFrame);
        EXPECT_EQ(r.values.at("linecompare"), "384") << "the display as it was, before the exit hooks";
        if (*c.lastRow) {
            bool shown = false;
            for (const std::string& row : r.rows) shown = shown || row.find(c.lastRow) != std::string::npos;
            EXPECT_TRUE(shown) << "the end of the text was reached";
        }
    }
}

}  // namespace
