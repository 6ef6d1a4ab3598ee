#include "programs/pellidor/check/menu_checker.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"
#include "pc/host/host.h"
#include "pc/host/this_machine.h"
#include "platform/dos.h"
#include "programs/pellidor/check/findings.h"
#include "programs/pellidor/check/note_taker.h"
#include "shell/main_line.h"
#include "shell/menu_file.h"
#include "shell/menu_review.h"
#include "shell/shell.h"

namespace check {

namespace {

// A machine that shows nothing and takes no keys: the check needs no display. When the loader
// refuses the file it ends the program, and the check ends there with what it found.
class CheckHost : public pc::Host {
public:
    explicit CheckHost(Findings& findings) : findings_(findings) {}
    // The menu file as the findings name it: as the command line gave it, or the host path of the
    // file beside the program.
    void nameFile(std::string name) { fileName_ = std::move(name); }
    [[noreturn]] void finish() {
        const int found = findings_.write(fileName_);
        std::exit(findings_.refused() ? 2 : found > 0 ? 1 : 0);
    }

    bool realTime() const override { return false; }
    void waitForInput(const pc::ScreenView&, pc::InputView&, int) override {}
    void programEnded(const pc::ScreenView&, pc::InputView&, int) override { finish(); }

private:
    Findings& findings_;
    std::string fileName_;
};

}  // namespace

void checkMenuFile(std::vector<std::string> commandLine, MenuFileChoice chooseMenuFile) {
    if (commandLine.size() > 2) {
        std::fprintf(stderr, "%s: --check neemt hoogstens één menubestand\n", commandLine[0].c_str());
        std::exit(2);
    }
    // The check ends the process: these live as long as the machine that is told of them.
    Findings findings;
    CheckHost host(findings);
    NoteTaker notes(findings);
    pc::switchOn(host);
    std::vector<char*> argv;
    for (std::string& word : commandLine) argv.push_back(word.data());
    argv.push_back(nullptr);
    pc::bootDos(static_cast<int>(commandLine.size()), argv.data());
    chooseMenuFile(commandLine);
    DestDir.clear();
    takeProgramPaths();
    pc::Dos& dos = pc::thisDos();
    host.nameFile(commandLine.size() > 1 ? commandLine[1] : pc::lookUpHost(dos, pc::fullDosPath(dos, MenuFileName.view())).path);
    pc::listenToMenuNotes(&notes);
    loadMenuFile(MenuFileName);
    reviewMenuTable();
    pc::listenToMenuNotes(nullptr);
    host.finish();
}

}  // namespace check
