/*
 * Reads pellidor's command line through the shared frontend reader, adding --check as the
 * program's only option of its own.
 */
#include "programs/pellidor/options.h"

#include "frontend/boot/options.h"

namespace {

// Name, synopsis, description and exit statuses, handed to the shared reader together with the
// option callback below.
const frontend::ProgramUsage Usage{
    .name = "pellidor",
    .synopsis = "Usage: pellidor [MENUFILE]\n"
                "       pellidor --check [MENUFILE]\n"
                "       pellidor --help | --version",
    .about = "A full-screen menu launcher: shows the menus of a menu file on a VGA desktop and runs\n"
             "the commands of the chosen entries. The menu file's folder is the program's folder\n"
             "([SRC], [SRC_DRIVE]) for its commands and texts. Without MENUFILE the menu is the\n"
             "file beside the program that bears its name with the extension DAT (PELLIDOR.DAT),\n"
             "else $XDG_CONFIG_HOME/pellidor/PELLIDOR.DAT (~/.config/pellidor/PELLIDOR.DAT).\n"
             "The menu file's format is in pellidor.dat(5). --check reads the menu file with the\n"
             "program's own rules, runs nothing, and writes what the program would pass over, cut\n"
             "short or refuse as FILE:LINE: message (exit status 0 nothing found, 1 findings, 2\n"
             "the program would refuse the file).\n"
             "\n"
             "Keys: Up, Down to move, Enter to choose, Esc to close a submenu or to stop.\n",
    .exitStatus = "  0  stopped\n"
                  "  1  the menu could not start: no VGA, or the menu file could not be used (a\n"
                  "     message says why)\n",
};

}  // namespace

std::vector<std::string> readMenuOptions(int argc, char** argv, bool& checkOnly) {
    // The callback claims the word --check, setting checkOnly, and returns false for every other
    // word, leaving it to the shared reader; the returned command line then holds argument 0 and
    // any menu file.
    return frontend::readOptions(argc, argv, Usage, [&checkOnly](std::string_view word) {
        if (word != "--check") return false;
        checkOnly = true;
        return true;
    });
}
