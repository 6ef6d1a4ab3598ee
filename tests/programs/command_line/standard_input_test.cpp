// The viewer reads pipes as it reads files: standard input as "-" or /dev/stdin, a command's
// output as <(command), a named pipe; with the limits of any file.
#include <gtest/gtest.h>

#include <string>

#include "shell_run.h"

namespace {

using commandline::Folder;
using commandline::Ran;

TEST(ViewerPipes, APipeIsReadLikeAFile) {
    Folder folder;
    const char* commandLines[] = {
        "printf 'first line\\r\\nsecond\\n' | txtview -",
        "printf 'first line\\r\\nsecond\\n' | txtview /dev/stdin",
        "txtview <(printf 'first line\\r\\nsecond\\n')",
        "txtview - < <(printf 'first line\\r\\nsecond\\n')",
        "mkfifo fifo; (printf 'first line\\r\\nsecond\\n' > fifo &); txtview fifo",
        "printf 'first line\\nsecond' > plain; txtview - < plain",
    };
    for (const char* commandLine : commandLines) {
        const Ran ran = folder.run(commandLine);
        EXPECT_EQ(ran.exitCode, 3) << commandLine << "\n" << ran.errors;
        ASSERT_GE(ran.rows.size(), 2u) << commandLine;
        EXPECT_EQ(ran.rows[0].rfind("first line ", 0), 0u) << commandLine << ": " << ran.rows[0];
        EXPECT_EQ(ran.rows[1].rfind("second ", 0), 0u) << commandLine << ": " << ran.rows[1];
    }
}

TEST(ViewerPipes, APipeHasTheLimitsOfAFile) {
    Folder folder;
    const Ran many = folder.run("seq 1 800 | txtview -");
    EXPECT_EQ(many.exitCode, 1);
    EXPECT_NE(many.errors.find("Te veel regels."), std::string::npos) << many.errors;
    const Ran most = folder.run("seq 1 749 | txtview -");
    EXPECT_EQ(most.exitCode, 3) << most.errors;
    // A line of 300 bytes is one line (cut to its first 255), and an empty pipe an empty text.
    const Ran wide = folder.run("printf '%0300d\\nnext\\n' 0 | txtview -");
    EXPECT_EQ(wide.exitCode, 3) << wide.errors;
    ASSERT_GE(wide.rows.size(), 2u);
    EXPECT_EQ(wide.rows[1].rfind("next ", 0), 0u) << wide.rows[1];
    const Ran empty = folder.run("txtview - < /dev/null");
    EXPECT_EQ(empty.exitCode, 3) << empty.errors;
}

// A terminal holds no text: read as a file it would take the keys typed on it, with nothing to end
// the read. `script` gives each command line a terminal of its own as standard input.
TEST(ViewerPipes, ATerminalIsNoFileToRead) {
    Folder folder;
    const Ran dash = folder.run("script -qec 'txtview -' /dev/null");
    EXPECT_EQ(dash.exitCode, 2) << dash.output << dash.errors;
    EXPECT_NE(dash.output.find("txtview: standard input is a terminal: pipe the text in, or name a file"),
              std::string::npos)
        << dash.output;
    struct Case {
        const char* commandLine;
        const char* message;
    };
    const Case cases[] = {
        {"script -qec 'txtview /dev/stdin' /dev/null", "Fout bij het lezen van bestand"},
        {"script -qec 'ln -s \"$(tty)\" link.txt; txtview link.txt' /dev/null", "Fout bij het lezen van bestand"},
        {"script -qec 'pellidor /dev/stdin' /dev/null", "Bestand niet leesbaar"},
    };
    for (const Case& c : cases) {
        const Ran ran = folder.run(c.commandLine);
        EXPECT_EQ(ran.exitCode, 1) << c.commandLine << "\n" << ran.output << ran.errors;
        EXPECT_TRUE(ran.shows(c.message)) << c.commandLine << "\n" << ran.output;
    }
}

}  // namespace
