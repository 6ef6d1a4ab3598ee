#include "check/menu_checker.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "check/findings.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"
#include "pc/host/host.h"
#include "pc/host/this_machine.h"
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
    void waitForInput(const pc::ScreenView&, pc::InputView&, int) override {}
    // The loader refused the file and ended the program.
    void programEnded(const pc::ScreenView&, pc::InputView&, int) override { finish(); }
};

}  // namespace

void checkMenuFile(std::vector<std::string> commandLine, MenuFileChoice chooseMenuFile) {
    if (commandLine.size() > 2) {
        std::fprintf(stderr, "%s: --check neemt hoogstens één menubestand\n", commandLine[0].c_str());
        std::exit(2);
    }
    static NoDisplay host;
    pc::switchOn(host);
    std::vector<char*> argv;
    for (std::string& word : commandLine) argv.push_back(word.data());
    argv.push_back(nullptr);
    pc::bootDos(static_cast<int>(commandLine.size()), argv.data());
    chooseMenuFile(commandLine);
    DestDir.clear();
    takeProgramPaths();
    shownFileName = commandLine.size() > 1 ? commandLine[1]
                                           : pc::lookUpHost(pc::thisDos(), pc::fullDosPath(pc::thisDos(), MenuFileName.view())).path;
    pc::listenToMenuNotes(takeNote);
    loadMenuFile(MenuFileName);
    reviewMenuTable();
    pc::listenToMenuNotes(nullptr);
    finish();
}

}  // namespace check
