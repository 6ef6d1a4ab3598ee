// The message a program ends with reaches standard error as well when standard error is not the
// terminal it draws on, so that a script sees why; on that terminal it is shown once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/terminal/tmux_session.h"
#include "shell_run.h"
#include "support/required_tool.h"

namespace {

using commandline::Folder;
using commandline::Ran;
using commandline::readFile;

// The files of the case before are gone before the next terminal starts: the shell in the
// terminal runs after the session is set up, so a file it removes itself could still be read.
void removeAnswers(const Folder& folder) {
    std::filesystem::remove(folder.path() + "/rc");
    std::filesystem::remove(folder.path() + "/err");
}

std::string exitCodeIn(const Folder& folder, TmuxSession& terminal) {
    if (!terminal.waitFor([&](const std::string&) { return !readFile(folder.path() + "/rc").empty(); })) return "";
    return readFile(folder.path() + "/rc");
}

TEST(LastWords, InATerminalTheyGoToARedirectedStandardError) {
    Folder folder;
    folder.write("menu.dat", "MAIN\r\nMENU_=Stoppen\r\n<END>\r\nEND\r\n");
    struct Case {
        std::string commandLine;
        std::string errors;
        std::string exitCode;
    } cases[] = {
        {"./txtview nosuch 2>err", "Bestand NOSUCH niet gevonden.\n", "1"},
        {"./pellidor nosuch.dat 2>err", "Pellidor versie 1.1 - menuprogramma\n", "1"},
        {"VPC_ADAPTER=ega ./txtview 2>err", "VGA vereist.\n", "1"},
    };
    for (const Case& c : cases) {
        removeAnswers(folder);
        TmuxSession terminal(80, 25, "cd '" + folder.path() + "' && unset VPC_DISPLAY VPC_DRIVES && " + c.commandLine + "; echo $? >rc");
        EXPECT_EQ(exitCodeIn(folder, terminal), c.exitCode + "\n") << c.commandLine;
        const std::string errors = readFile(folder.path() + "/err");
        if (c.commandLine.find("pellidor") != std::string::npos) {
            EXPECT_NE(errors.find("Bestand niet gevonden: Z:\\"), std::string::npos) << errors;
            EXPECT_NE(errors.find("\\NOSUCH.DAT\n"), std::string::npos) << errors;
        } else {
            EXPECT_EQ(errors, c.errors) << c.commandLine;
        }
    }
    // A program that ends as it should leaves nothing there.
    removeAnswers(folder);
    TmuxSession menu(80, 25, "cd '" + folder.path() + "' && ./pellidor menu.dat 2>err; echo $? >rc");
    ASSERT_TRUE(menu.waitForText("Stoppen"));
    menu.sendKeys("Enter");
    EXPECT_EQ(exitCodeIn(folder, menu), "0\n");
    EXPECT_EQ(readFile(folder.path() + "/err"), "");
}

TEST(LastWords, OnTheTerminalTheyAreShownOnce) {
    Folder folder;
    TmuxSession terminal(80, 25, "cd '" + folder.path() + "' && ./txtview nosuch; echo $? >rc");
    EXPECT_EQ(exitCodeIn(folder, terminal), "1\n");
    const std::string screen = terminal.capture();
    const size_t first = screen.find("Bestand NOSUCH niet gevonden.");
    ASSERT_NE(first, std::string::npos) << screen;
    EXPECT_EQ(screen.find("Bestand NOSUCH niet gevonden.", first + 1), std::string::npos) << screen;
}

// A window closes when the program ends: what it showed last is on standard error.
TEST(LastWords, FromAWindowTheyGoToStandardError) {
#ifndef HAVE_WINDOW
    GTEST_SKIP() << "this build has no window display (SDL2 was not installed when it was built)";
#endif
    const std::string missing = missingTool("Xvfb", "xvfb");
    ASSERT_TRUE(missing.empty()) << missing;
    Folder folder;
    const Ran ran = folder.run(
        "exec 3>display; Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & x=$!; exec 3>&-; "
        "for i in $(seq 600); do [ -s display ] && break; sleep 0.1; done; "
        // In a sanitizer build: the X, GL and D-Bus libraries under SDL keep allocations to the end
        // of the process, which the leak checker would count against the program.
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" DISPLAY=:$(cat display) VPC_DISPLAY=window ./txtview nosuch; "
        "code=$?; kill $x; wait $x; exit $code");
    EXPECT_EQ(ran.exitCode, 1);
    EXPECT_EQ(ran.errors, "Bestand NOSUCH niet gevonden.\n");
}

TEST(LastWords, HeadlessTheyAreOnStandardErrorOnce) {
    Folder folder;
    const Ran ran = folder.run("txtview nosuch");
    EXPECT_EQ(ran.exitCode, 1);
    EXPECT_EQ(ran.errors, "Bestand NOSUCH niet gevonden.\n");
}

}  // namespace
