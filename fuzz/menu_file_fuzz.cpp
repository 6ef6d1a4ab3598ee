// The menu file loader: the input is the menu definition file. The loader ends the program for a
// file it refuses; the fuzzing host turns that end into an exception (see fuzz_support.h), so
// every input runs in this one process, against a fresh MenuTable, as at program start.
//
// Invariants, whether the file loads or is refused: the table is never written past its 32
// entries, 10 submenu groups and 60 action entries (the sanitizers watch the arrays; the counts
// are checked here); every text within its bound; each submenu group starts right after the
// group before it and the groups in use come first; `submenuLetters` holds at most one letter
// a group; stored action entries begin with "<" and belong to an entry that exists; the count
// of action entries never goes negative. A refusal shows its one message line, naming the
// file, and ends with exit code 0. Where the file has no MAIN line (which may empty entries in
// the middle of a submenu section), the groups lie one after the other without gaps or overlap,
// every entry of a group carries the group's letter, and `submenuLetters` ends with the letters
// of the groups in order (a SUB line empties it, so only those since the last SUB are kept).
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "pc/dos/drives.h"
#include "pc/dos/host_path.h"
#include "shell/menu_file.h"
#include "shell/menu_table.h"

namespace {

std::string hostFile;
const char* const FileName = "C:\\MENU.DAT";

template <int N>
bool withinBound(const BoundedText<N>& text) {
    return text.length <= N;
}

bool mentionsMain(std::string_view bytes) {
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < 4 && match; ++k) match = pc::upperLetter(bytes[i + k]) == "MAIN"[k];
        if (match) return true;
    }
    return false;
}

void loadTheFile() { loadMenuFile(FileName); }

void checkTable(const std::string& input, bool refused) {
    const MenuDefinition& t = MenuTable;
    FUZZ_CHECK(withinBound(t.title) && withinBound(t.menuTitle) && withinBound(t.submenuLetters), input);
    for (const MenuItem& item : t.items) FUZZ_CHECK(withinBound(item.tag) && withinBound(item.caption), input);
    FUZZ_CHECK(t.items[0].tag.empty() && t.items[0].caption.empty(), input);

    // The groups in use: 1 to `used`, each continuing the numbering where the one before it ended.
    FUZZ_CHECK(t.groups[0].first == 0 && t.groups[0].last <= MaxMenuItems, input);
    int used = 0;
    while (used < MaxSubmenuGroups && t.groups[used + 1].first != 0) ++used;
    for (int g = 1; g <= MaxSubmenuGroups; ++g) {
        const ItemGroup& group = t.groups[g];
        if (g > used) {
            FUZZ_CHECK(group.first == 0 && group.last == 0, input);
            continue;
        }
        FUZZ_CHECK(group.first == t.groups[g - 1].last + 1, input);
        FUZZ_CHECK(group.first <= MaxMenuItems && group.last <= MaxMenuItems, input);
    }
    FUZZ_CHECK(t.submenuLetters.size() <= used, input);

    FUZZ_CHECK(t.actionCount >= 0, input);
    const int stored = t.actionCount < MaxActionLines ? t.actionCount : MaxActionLines;
    for (int i = 1; i <= MaxActionLines; ++i) {
        const ActionLine& action = t.actions[i];
        FUZZ_CHECK(withinBound(action.text) && action.owner <= MaxMenuItems, input);
        if (i > stored) FUZZ_CHECK(action.owner == 0 && action.text.empty(), input);
        else FUZZ_CHECK(action.text.empty() || action.text.at(0) == '<', input);
    }

    if (refused || mentionsMain(input)) return;
    // Without MAIN lines nothing is emptied or renumbered: a clean succession of groups.
    FUZZ_CHECK(used == 0 || t.groups[1].first == t.groups[0].last + 1, input);
    std::string letters;
    for (int g = 1; g <= used; ++g) {
        const ItemGroup& group = t.groups[g];
        FUZZ_CHECK(group.first <= group.last, input);
        const BoundedText<1>& letter = t.items[group.first].tag;
        for (int n = group.first; n <= group.last; ++n) FUZZ_CHECK(t.items[n].tag == letter, input);
        // Each group appends its letter, in group order; a group without a letter adds none.
        letters += letter.view();
    }
    // A SUB line empties the letters, so they are those of the groups since the last one.
    const std::string_view kept = t.submenuLetters.view();
    FUZZ_CHECK(letters.size() >= kept.size() && letters.substr(letters.size() - kept.size()) == kept,
               letters + " / " + std::string(kept) + " in " + input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string root = fuzz::makeScratchDirectory("fuzz_menu_file_");
    hostFile = root + "/MENU.DAT";
    const std::string drives = "C=" + root;
    // Power-on starts DOS anew: the drives come after it.
    fuzz::powerOnMachine();
    pc::bootDrives(drives.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    fuzz::writeHostFile(hostFile, input);
    MenuTable = MenuDefinition{};
    const int exitCode = fuzz::runProgramPart(loadTheFile);
    const bool refused = exitCode != -1;
    checkTable(input, refused);
    if (!refused) return 0;

    FUZZ_CHECK(exitCode == 0, input);
    const std::string message = fuzz::screenRow(1);
    const std::string_view shown = std::string_view(message).substr(0, message.find_last_not_of(' ') + 1);
    const bool tooManyActions = shown == std::string("Too many lines in ") + FileName;
    const bool tooManyEntries = shown == std::string("Te veel menukeuzes in ") + FileName;
    const bool tooManyGroups = shown == std::string("Te veel submenu's in ") + FileName;
    FUZZ_CHECK(tooManyActions || tooManyEntries || tooManyGroups, message + " for " + input);
    if (tooManyActions) FUZZ_CHECK(MenuTable.actionCount > MaxActionLines, input);
    if (tooManyGroups) FUZZ_CHECK(MenuTable.groups[MaxSubmenuGroups].first != 0, input);
    if (tooManyEntries) {
        bool full = false;
        for (const ItemGroup& group : MenuTable.groups) full = full || group.last == MaxMenuItems;
        FUZZ_CHECK(full, input);
    }
    return 0;
}
