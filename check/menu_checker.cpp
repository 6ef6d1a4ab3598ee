#include "check/menu_checker.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "check/findings.h"
#include "pc/dos/boot.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/menu_notes.h"
#include "platform/dos.h"
#include "shell/main_line.h"
#include "shell/menu_file.h"
#include "shell/menu_review.h"
#include "shell/shell_state.h"
#include "shell/text_ops.h"

namespace check {

namespace {

// The menu file as the findings name it: as the command line gave it, or the host path of the
// file beside the program.
std::string shownFileName;

[[noreturn]] void finish() {
    const int found = writeFindings(shownFileName);
    std::exit(refused() ? 2 : found > 0 ? 1 : 0);
}

// A machine that shows nothing and takes no keys: the check needs no display.
class NoDisplay : public pc::Host {
public:
    bool realTime() const override { return false; }
    void waitForInput(pc::Machine&, int) override {}
    // The loader refused the file and ended the program.
    void programEnded(pc::Machine&, int) override { finish(); }
};

// The paths of a menu file named on the command line: its folder plays the program's folder.
void takeMenuFilePaths(const Text255& menuFile) {
    MenuFileName = upperCopy(dosFullPath(menuFile));
    const size_t slash = MenuFileName.view().rfind('\\');
    SourceDir = MenuFileName;
    SourceDir.truncate(slash == std::string_view::npos ? 0 : static_cast<int>(slash) + 1);
    SourceDrive = SourceDir;
}

}  // namespace

void checkMenuFile(int argc, char** argv) {
    if (argc > 3) {
        std::fprintf(stderr, "%s: --check neemt hoogstens één menubestand\n", argc > 0 ? argv[0] : "pellidor");
        std::exit(2);
    }
    static NoDisplay host;
    pc::machine().powerOn(host);
    pc::bootDos(argc, argv);
    DestDir.clear();
    if (dosArgumentCount() >= 2) {
        takeMenuFilePaths(dosArgument(2));
        shownFileName = argv[2];
    } else {
        takeProgramPaths();
        shownFileName = pc::lookUpHost(pc::fullDosPath(MenuFileName.view())).path;
    }
    pc::listenToMenuNotes(takeNote);
    loadMenuFile(MenuFileName);
    reviewMenuTable();
    pc::listenToMenuNotes(nullptr);
    finish();
}

}  // namespace check
