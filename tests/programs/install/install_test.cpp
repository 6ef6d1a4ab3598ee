// What `cmake --install` puts in place, made into a folder of the test's own (DESTDIR) for the
// prefix /usr, and the installed programs run from there: the demo beside its menu, the window
// display's module found in the installation's library folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/headless_run.h"

namespace {

#ifdef HAVE_WINDOW
// WindowBuilt lets the package loop in the first test skip the window package's documents when the
// build has no window display, without an #ifdef inside the loop.
constexpr bool WindowBuilt = true;
#else
constexpr bool WindowBuilt = false;
#endif

// Reads the whole file as raw bytes. A missing or unreadable file gives an empty string rather
// than an error, so a later find() fails the expectation and the message shows what was read.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Turns a wait status from std::system or waitpid into the exit code. A process ended by a signal
// gives -1, so a crash can never match an expected code such as 0 or 2.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Every test of the suite shares one installation, made once in SetUpTestSuite and deleted in
// TearDownTestSuite. A test that changes the installed tree, such as the one that removes the
// window module, changes it for the tests that run after it.
class Installation : public ::testing::Test {
protected:
    // The process id in the folder name keeps concurrent runs from the same build folder apart.
    // The install log lies beside this folder as root + ".log", not inside it.
    static inline std::string root;  // DESTDIR
    static inline std::string prefix = "/usr";

    static void SetUpTestSuite() {
        root = std::string(BUILD_DIR) + "/install_test_" + std::to_string(getpid());
        // With DESTDIR, cmake puts each file under root followed by the prefix. For example, root
        // "/b/install_test_42" and prefix "/usr" put the programs under "/b/install_test_42/usr/".
        // The shell creates the log before cmake runs, so it captures both of cmake's output
        // streams.
        const std::string command = "DESTDIR='" + root + "' '" CMAKE_COMMAND "' --install '" BUILD_DIR "' --prefix " +
                                    prefix + " >'" + root + ".log' 2>&1";
        const int status = std::system(command.c_str());
        // On failure the assertion prints the install log, so the reason cmake refused appears in
        // the test output.
        ASSERT_EQ(exitCodeOf(status), 0) << readAll(root + ".log");
    }
    static void TearDownTestSuite() {
        // Deletes both the tree and the log, whatever the tests did to the tree in between.
        std::system(("rm -rf '" + root + "' '" + root + ".log'").c_str());
    }

    // Maps a path relative to the prefix to the place where it lies in the test's folder. For
    // example, "bin/pellidor" becomes root + "/usr/bin/pellidor".
    static std::string installed(const std::string& path) { return root + prefix + "/" + path; }
    // lstat is used instead of stat, so a symbolic link counts as present even when its target
    // does not resolve from inside the test's folder.
    static bool exists(const std::string& path) {
        struct stat s {};
        return lstat(path.c_str(), &s) == 0;
    }
};

TEST_F(Installation, HoldsTheProgramsTheirManualPagesTheDemoAndADesktopEntry) {
    for (const char* program : {"pellidor", "txtview"}) {
        // X_OK checks that each program is executable for the user who runs the test, not just
        // that it exists.
        EXPECT_EQ(access(installed(std::string(INSTALL_BINDIR) + "/" + program).c_str(), X_OK), 0) << program;
        const std::string page = installed(std::string(INSTALL_MANDIR) + "/man1/" + program + ".1.gz");
        ASSERT_TRUE(exists(page)) << page;
        // The page reads as a manual page, with its sections filled in.
        const std::string text = root + "/" + program + ".txt";
        // The page is installed gzip-compressed. It is unpacked to a text file inside root, and
        // that file is removed again two lines later, so the installed tree stays as installed.
        ASSERT_EQ(std::system(("gzip -dc '" + page + "' >'" + text + "'").c_str()), 0);
        const std::string source = readAll(text);
        std::remove(text.c_str());
        // The section headings and the three environment variable names must all appear. The
        // placeholder check below confirms that each @NAME@ was filled in when the page was
        // configured.
        for (const char* section : {".SH KEYS", ".SH ENVIRONMENT", ".SH EXIT STATUS", ".SH EXAMPLES", "VPC_DISPLAY",
                                    "VPC_KEYS", "VPC_FONT"})
            EXPECT_NE(source.find(section), std::string::npos) << program << ": " << section;
        for (const char* placeholder : {"@VPC_SETTINGS@", "@EXIT_STATUS@", "@DEMO_DIR@", "@PROJECT_VERSION@"})
            EXPECT_EQ(source.find(placeholder), std::string::npos) << program << ": " << placeholder << " is left";
    }
    // The menu file's page, which pellidor(1) points to.
    const std::string format = installed(std::string(INSTALL_MANDIR) + "/man5/pellidor.dat.5.gz");
    ASSERT_TRUE(exists(format));
    const std::string formatText = root + "/pellidor.dat.txt";
    ASSERT_EQ(std::system(("gzip -dc '" + format + "' >'" + formatText + "'").c_str()), 0);
    const std::string formatSource = readAll(formatText);
    std::remove(formatText.c_str());
    for (const char* part : {".TH PELLIDOR.DAT 5", ".SS Sections", ".SS Keys", ".SS Action lines", ".SS Placeholders",
                             ".SH LIMITS", "Too many lines in", "[SRC_DRIVE]", "carriage return"})
        EXPECT_NE(formatSource.find(part), std::string::npos) << part;
    // Each package's licences and changes.
    for (const char* package : {"pellidor", "pellidor-window"}) {
        const std::string documents = installed(std::string(INSTALL_DATADIR) + "/doc/" + package);
        // The documents path is computed first, but nothing is read for the window package when
        // the build has no window display.
        if (std::string(package) == "pellidor-window" && !WindowBuilt) continue;
        const std::string copyright = readAll(documents + "/copyright");
        for (const char* part : {"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
                                 "Copyright: 2026 The Pellidor developers", "License: Expat\n Permission is hereby",
                                 "License: OFL-1.1\n Copyright (c) 2010-2014 Dimitar Toshkov Zhekov",
                                 "GCC RUNTIME LIBRARY EXCEPTION", "libvterm"})
            EXPECT_NE(copyright.find(part), std::string::npos) << package << ": " << part;
        // This passes when the first '@' in the file begins "@example.invalid", or when neither
        // occurs, because then both finds return npos. Any '@' before that address, such as a
        // leftover @NAME@, fails it.
        EXPECT_EQ(copyright.find("@"), copyright.find("@example.invalid")) << "a placeholder is left";
        EXPECT_TRUE(exists(documents + "/changelog.gz")) << package;
    }
    const std::string demo = std::string(INSTALL_DATADIR) + "/pellidor/demo";
    // The demo folder must hold the menu, its text and both programs. Because exists() uses lstat,
    // links count.
    for (const char* file : {"PELLIDOR.DAT", "LEESMIJ.TXT", "pellidor", "txtview"})
        EXPECT_TRUE(exists(installed(demo + "/" + file))) << file;
#ifdef HAVE_WINDOW
    // The desktop entry starts a launcher of the window's package, which starts the demo's menu
    // in the window.
    const std::string entry = readAll(installed(std::string(INSTALL_DATADIR) + "/applications/pellidor-demo.desktop"));
    EXPECT_NE(entry.find("[Desktop Entry]"), std::string::npos);
    // The launcher path is the one the desktop entry names, under the prefix alone. Checks on the
    // file itself therefore put root in front of it.
    const std::string launcher = prefix + "/" + INSTALL_LIBEXECDIR + "/pellidor/pellidor-demo";
    EXPECT_NE(entry.find("Exec=" + launcher + "\n"), std::string::npos) << entry;
    EXPECT_EQ(access((root + launcher).c_str(), X_OK), 0);
    // The launcher must hand the installed program the menu's path under the prefix, not under
    // root, because it runs after installation.
    EXPECT_NE(readAll(root + launcher).find("exec env VPC_DISPLAY=window \"" + prefix + "/" + INSTALL_BINDIR + "/pellidor\" \"" +
                                            prefix + "/" + demo + "/PELLIDOR.DAT\""),
              std::string::npos)
        << readAll(root + launcher);
#endif
}

// Both starts must reach the same screen, showing that the installed program finds its menu either
// way.
TEST_F(Installation, TheDemoRunsFromTheDataFolder) {
    const std::string demo = installed(std::string(INSTALL_DATADIR) + "/pellidor/demo");
    // Started beside its menu, and as the installed program with the menu named.
    const support::HeadlessRun starts[] = {
        {.program = "./pellidor", .directory = demo, .environment = {{"VPC_KEYS", "Esc"}}},
        {.program = installed(std::string(INSTALL_BINDIR) + "/pellidor"),
         .arguments = {demo + "/PELLIDOR.DAT"},
         .directory = "/",
         .environment = {{"VPC_KEYS", "Esc"}}},
    };
    for (const support::HeadlessRun& start : starts) {
        const support::RunOutcome ran = support::runHeadless(start);
        // Esc asks the quit question; with the keys used up the machine is switched off there.
        EXPECT_FALSE(ran.timedOut) << start.program;
        // Both starts must end with the same exit code, the one this suite expects when the
        // machine is switched off at the quit question.
        EXPECT_EQ(ran.exitCode, 3) << start.program;
        std::string screen;
        // The dump's rows are joined with newlines, so a single find() searches the whole screen
        // and a failure prints it readably.
        for (const std::string& row : ran.dump.rows) screen += row + "\n";
        EXPECT_NE(screen.find("Pellidor demonstratie"), std::string::npos) << start.program << "\n" << screen;
        EXPECT_NE(screen.find("Wilt u stoppen?"), std::string::npos) << start.program << "\n" << screen;
    }
}

#ifdef HAVE_WINDOW
TEST_F(Installation, TheProgramsFindTheWindowDisplayInTheLibraryFolder) {
    // The module must lie in the installed module folder, which is where the programs are expected
    // to look for it.
    EXPECT_TRUE(exists(installed(std::string(INSTALL_MODULE_DIR) + "/" + WINDOW_MODULE)));
    for (const char* program : {"pellidor", "txtview"}) {
        // Without an X display the module, once loaded, says that it cannot open a window.
        const std::string errors = root + "/errors.txt";
        // Unsetting DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER ensures no window can open,
        // whatever the test's own environment holds. The "cannot open a window" message then shows
        // that the module was found and loaded.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER VPC_DISPLAY=window '" +
                                    installed(std::string(INSTALL_BINDIR) + "/" + program) + "' 2>'" + errors + "'";
        // Exit code 2 is expected here and in the next test. Only the message tells "module
        // loaded, no display" apart from "module missing".
        EXPECT_EQ(exitCodeOf(std::system(command.c_str())), 2) << program;
        EXPECT_NE(readAll(errors).find("VPC_DISPLAY=window: cannot open a window"), std::string::npos)
            << program << ": " << readAll(errors);
    }
}

// Without the window's package an installed program says to install it; a program where the
// build made it names what the build needs instead.
TEST_F(Installation, WithoutTheWindowDisplayAnInstalledProgramNamesItsPackage) {
    const std::string module = installed(std::string(INSTALL_MODULE_DIR) + "/" + WINDOW_MODULE);
    // Removing the module changes the shared installation. It stays removed for any test of the
    // suite that runs later, until TearDownTestSuite deletes the tree.
    ASSERT_EQ(std::remove(module.c_str()), 0);
    // A copy of the built program is placed in a folder of the build tree, named by process id and
    // outside the installation, so it reports what the build needs rather than a package to
    // install.
    const std::string built = std::string(BUILD_DIR) + "/programs/window_test_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("mkdir -p '" + built + "' && cp '" BUILD_DIR "/programs/pellidor/pellidor' '" + built + "/'").c_str()), 0);
    struct Case {
        std::string program;
        std::string says;
        std::string saysNot;
    } cases[] = {
        {installed(std::string(INSTALL_BINDIR) + "/pellidor"), "install the package pellidor-window", "libsdl2-dev"},
        {installed(std::string(INSTALL_BINDIR) + "/txtview"), "install the package pellidor-window", "libsdl2-dev"},
        {built + "/pellidor", "Debian package libsdl2-dev", "install the package"},
    };
    for (const Case& c : cases) {
        const std::string errors = root + "/errors.txt";
        const std::string command = "VPC_DISPLAY=window '" + c.program + "' 2>'" + errors + "'";
        EXPECT_EQ(exitCodeOf(std::system(command.c_str())), 2) << c.program;
        const std::string said = readAll(errors);
        EXPECT_NE(said.find(c.says), std::string::npos) << c.program << ": " << said;
        // saysNot checks that each program gives only its own advice, not both kinds.
        EXPECT_EQ(said.find(c.saysNot), std::string::npos) << c.program << ": " << said;
    }
    // Only the copy is removed here; the installed tree is left to TearDownTestSuite.
    std::system(("rm -rf '" + built + "'").c_str());
}
#endif

}  // namespace
