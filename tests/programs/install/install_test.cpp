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

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

class Installation : public ::testing::Test {
protected:
    static inline std::string root;  // DESTDIR
    static inline std::string prefix = "/usr";

    static void SetUpTestSuite() {
        root = std::string(BUILD_DIR) + "/install_test_" + std::to_string(getpid());
        const std::string command = "DESTDIR='" + root + "' '" CMAKE_COMMAND "' --install '" BUILD_DIR "' --prefix " +
                                    prefix + " >'" + root + ".log' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_EQ(exitCodeOf(status), 0) << readAll(root + ".log");
    }
    static void TearDownTestSuite() {
        std::system(("rm -rf '" + root + "' '" + root + ".log'").c_str());
    }

    static std::string installed(const std::string& path) { return root + prefix + "/" + path; }
    static bool exists(const std::string& path) {
        struct stat s {};
        return lstat(path.c_str(), &s) == 0;
    }
};

TEST_F(Installation, HoldsTheProgramsTheirManualPagesTheDemoAndADesktopEntry) {
    for (const char* program : {"pellidor", "txtview"}) {
        EXPECT_EQ(access(installed(std::string(INSTALL_BINDIR) + "/" + program).c_str(), X_OK), 0) << program;
        const std::string page = installed(std::string(INSTALL_MANDIR) + "/man1/" + program + ".1.gz");
        ASSERT_TRUE(exists(page)) << page;
        // The page reads as a manual page, with its sections filled in.
        const std::string text = root + "/" + program + ".txt";
        ASSERT_EQ(std::system(("gzip -dc '" + page + "' >'" + text + "'").c_str()), 0);
        const std::string source = readAll(text);
        std::remove(text.c_str());
        for (const char* section : {".SH KEYS", ".SH ENVIRONMENT", ".SH EXIT STATUS", ".SH EXAMPLES", "VPC_DISPLAY",
                                    "VPC_KEYS", "VPC_FONT"})
            EXPECT_NE(source.find(section), std::string::npos) << program << ": " << section;
        for (const char* placeholder : {"@VPC_SETTINGS@", "@EXIT_STATUS@", "@DEMO_DIR@", "@PROJECT_VERSION@"})
            EXPECT_EQ(source.find(placeholder), std::string::npos) << program << ": " << placeholder << " is left";
    }
    const std::string demo = std::string(INSTALL_DOCDIR) + "/demo";
    for (const char* file : {"PELLIDOR.DAT", "LEESMIJ.TXT", "pellidor", "txtview"})
        EXPECT_TRUE(exists(installed(demo + "/" + file))) << file;
    const std::string entry = readAll(installed(std::string(INSTALL_DATADIR) + "/applications/pellidor-demo.desktop"));
    EXPECT_NE(entry.find("[Desktop Entry]"), std::string::npos);
    EXPECT_NE(entry.find("Exec=env VPC_DISPLAY=window " + prefix + "/" + demo + "/pellidor\n"), std::string::npos) << entry;
}

TEST_F(Installation, TheDemoRunsFromTheDocumentationFolder) {
    const std::string demo = installed(std::string(INSTALL_DOCDIR) + "/demo");
    const support::RunOutcome ran =
        support::runHeadless({.program = "./pellidor", .directory = demo, .environment = {{"VPC_KEYS", "Esc"}}});
    // Esc asks the quit question; with the keys used up the machine is switched off there.
    EXPECT_FALSE(ran.timedOut);
    EXPECT_EQ(ran.exitCode, 3);
    std::string screen;
    for (const std::string& row : ran.dump.rows) screen += row + "\n";
    EXPECT_NE(screen.find("Pellidor demonstratie"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Wilt u stoppen?"), std::string::npos) << screen;
}

#ifdef HAVE_WINDOW
TEST_F(Installation, TheProgramsFindTheWindowDisplayInTheLibraryFolder) {
    EXPECT_TRUE(exists(installed(std::string(INSTALL_MODULE_DIR) + "/" + WINDOW_MODULE)));
    for (const char* program : {"pellidor", "txtview"}) {
        // Without an X display the module, once loaded, says that it cannot open a window.
        const std::string errors = root + "/errors.txt";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER VPC_DISPLAY=window '" +
                                    installed(std::string(INSTALL_BINDIR) + "/" + program) + "' 2>'" + errors + "'";
        EXPECT_EQ(exitCodeOf(std::system(command.c_str())), 2) << program;
        EXPECT_NE(readAll(errors).find("VPC_DISPLAY=window: cannot open a window"), std::string::npos)
            << program << ": " << readAll(errors);
    }
}
#endif

}  // namespace
