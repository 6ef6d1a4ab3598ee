// The window display costs nothing where it is not shown: the programs do not link SDL2, and a run
// in the terminal or headless does not load it; only choosing the window loads its module, and
// SDL2 with it. The dynamic loader's own account (LD_DEBUG=files) tells what a run loaded.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// What the dynamic loader loaded in a run of `command` (a shell command line).
std::string librariesLoadedBy(const std::string& command) {
    const std::string log = std::string(BUILD_DIR) + "/loaded_" + std::to_string(getpid()) + ".txt";
    const std::string line = "export LD_DEBUG=files LD_DEBUG_OUTPUT='" + log + "'; " + command + " >/dev/null 2>&1";
    std::system(line.c_str());
    std::string text;
    // The loader writes its account to LOG.<pid>, one file for each process.
    const std::string list = "cat '" + log + "'.* 2>/dev/null; rm -f '" + log + "'.*";
    if (FILE* in = popen(list.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
        pclose(in);
    }
    return text;
}

#if defined(PELLIDOR) && defined(TXTVIEW)
TEST(WindowModule, TerminalAndHeadlessRunsNeitherLinkNorLoadSdl) {
    for (const char* program : {PELLIDOR, TXTVIEW}) {
        const std::string folder = std::string(SOURCE_DIR) + "/examples/demo";
        const std::string headless = librariesLoadedBy("cd '" + folder + "' && VPC_DISPLAY=headless VPC_KEYS=Esc,Enter '" +
                                                       program + "' LEESMIJ.TXT");
        EXPECT_NE(headless.find("libc.so"), std::string::npos) << "the loader's account is read";
        EXPECT_EQ(headless.find("SDL"), std::string::npos) << program;
        EXPECT_EQ(headless.find("pellidor-window"), std::string::npos) << program;
    }
}

#ifdef HAVE_WINDOW
TEST(WindowModule, ChoosingTheWindowLoadsItsModuleAndSdl) {
    for (const char* program : {PELLIDOR, TXTVIEW}) {
        // Without an X display the window cannot open, but the module and SDL2 have been loaded.
        const std::string loaded = librariesLoadedBy(
            std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER VPC_DISPLAY=window '") + program + "'");
        EXPECT_NE(loaded.find("pellidor-window.so"), std::string::npos) << program;
        EXPECT_NE(loaded.find("libSDL2"), std::string::npos) << program;
    }
}
#endif
#endif

}  // namespace
