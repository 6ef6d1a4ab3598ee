// --help, --version, wrong options and "--", for both programs, as a user types them.
#include <gtest/gtest.h>

#include <string>

#include "shell_run.h"

namespace {

using commandline::Folder;
using commandline::Ran;

// Each TEST_P below runs once for each program name listed in the instantiation further down.
class Options : public ::testing::TestWithParam<const char*> {};

TEST_P(Options, HelpAndVersionGoToStandardOutput) {
    const std::string program = GetParam();
    Folder folder;
    // The second line puts --help after an operand: help is still found there, and it wins over
    // the argument.
    for (const std::string& help : {program + " --help", program + " a --help"}) {
        const Ran ran = folder.run(help);
        EXPECT_EQ(ran.exitCode, 0) << help;
        // rfind(x, 0) == 0 is a starts-with test: the usage line must open standard output.
        EXPECT_EQ(ran.output.rfind("Usage: " + program + " [", 0), 0u) << ran.output;
        for (const char* part : {"--version", "VPC_DISPLAY", "VPC_DRIVES", "VPC_KEYS", "VPC_FONT", "Exit status:"})
            EXPECT_NE(ran.output.find(part), std::string::npos) << help << ": " << part;
        EXPECT_EQ(ran.errors, "");
        // No rows means no screen dump was written, so help ended before the machine was started.
        EXPECT_TRUE(ran.rows.empty()) << "the machine was switched on";
    }
    const Ran version = folder.run(program + " --version");
    EXPECT_EQ(version.exitCode, 0);
    // PROJECT_VERSION joins the " " literal by adjacent-literal concatenation: the expected output
    // is the program name, a space, the version and a newline.
    EXPECT_EQ(version.output, program + " " PROJECT_VERSION "\n");
    EXPECT_EQ(version.errors, "");
}

TEST_P(Options, WrongOptionsAreRefusedWithTheUsage) {
    const std::string program = GetParam();
    Folder folder;
    struct Case {
        std::string arguments;
        std::string complaint;
    } cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"-x", "unknown option '-x'"},
        {"--help=no", "unknown option '--help=no'"},
        {"one -v", "unknown option '-v'"},
    };
    for (const Case& c : cases) {
        const Ran ran = folder.run(program + " " + c.arguments);
        EXPECT_EQ(ran.exitCode, 2) << c.arguments;
        // Standard error must start with the complaint, with the usage right after it. The case
        // "one -v" shows that an option after an operand is still checked.
        EXPECT_EQ(ran.errors.rfind(program + ": " + c.complaint + "\nUsage: " + program + " [", 0), 0u) << ran.errors;
        EXPECT_EQ(ran.output, "") << c.arguments;
        EXPECT_TRUE(ran.rows.empty()) << c.arguments;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Options, ::testing::Values("pellidor", "txtview"));

TEST(ViewerOptions, AfterTwoDashesANameIsAFileEvenWithDashes) {
    Folder folder;
    // Files named like options show that after "--" a name is taken as a file, never as an option.
    folder.write("--help", "a file called --help\n");
    folder.write("-", "a file called -\n");
    const Ran help = folder.run("txtview -- --help");
    EXPECT_EQ(help.exitCode, 3) << help.errors;
    ASSERT_FALSE(help.rows.empty());
    EXPECT_EQ(help.rows[0].rfind("a file called --help", 0), 0u) << help.rows[0];
    EXPECT_EQ(help.output, "");
    // "./-" names the file; a lone "-" is standard input.
    const Ran dash = folder.run("echo from the pipe | txtview -; cp .screen.dump pipe.dump; txtview ./-");
    EXPECT_EQ(dash.exitCode, 3) << dash.errors;
    ASSERT_FALSE(dash.rows.empty());
    EXPECT_EQ(dash.rows[0].rfind("a file called -", 0), 0u) << dash.rows[0];
    // The kept dump proves that a lone "-" read standard input and not a file called "-".
    EXPECT_EQ(commandline::readFile(folder.path() + "/pipe.dump").rfind("from the pipe", 0), 0u);
}

}  // namespace
