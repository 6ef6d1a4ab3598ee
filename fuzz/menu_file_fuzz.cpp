// The menu file loader: the input is the menu definition file. The loader ends the program for a
// file it refuses; the fuzzing host turns that end into an exception (see fuzz_support.h), so
// every input runs in this one process, against a fresh MenuTable, as at program start.
//
// Invariants, whether the file loads or is refused: a file in UTF-8 gives what the same file in
// code page 437 gives; the table is never written past its 32 entries, 10 submenu groups and 60
// action entries (the sanitizers watch the arrays; the counts are checked here); every text within its bound; each submenu group starts right after the
// group before it and the groups in use come first; `submenuLetters` holds at most one letter
// a group; stored action entries begin with "<" and belong to an entry that exists; the count
// of action entries never goes negative. A refusal shows its one message line, naming the
// file, and ends with exit code 1. Where the file has no MAIN line (which may empty entries in
// the middle of a submenu section), the groups lie one after the other without gaps or overlap,
// every entry of a group carries the group's letter, and `submenuLetters` ends with the letters
// of the groups in order (a SUB line empties it, so only those since the last SUB are kept).
//
// The notes that the loader and the review of the table give a checker of menu files: one line
// read for each line of the file; a cut told only for a value longer than its field; every note
// after loading names an entry, action entry or group that the table holds; a bracketed word
// left as written is bracketed and no placeholder; a command to run fits the command tail.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "pc/dos/drives.h"
#include "pc/dos/host_path.h"
#include "pc/menu_notes/menu_notes.h"
#include "pc/host/this_machine.h"
#include "platform/menu_notes.h"
#include "shell/menu_file.h"
#include "shell/menu_review.h"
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

// What the notes broke, if anything; the lines read.
std::string brokenNote;
int linesRead = 0;

void breaks(MenuNote note, int number, const char* what) {
    if (brokenNote.empty())
        brokenNote = std::string(what) + " (note " + std::to_string(static_cast<int>(note)) + ", " + std::to_string(number) + ")";
}

void checkNote(MenuNote note, int number, std::string_view text) {
    const int stored = MenuTable.actionCount < MaxActionLines ? MenuTable.actionCount : MaxActionLines;
    switch (note) {
    case MenuNote::LineRead: ++linesRead; if (number < 0) breaks(note, number, "a negative length"); break;
    case MenuNote::TitleCut:
    case MenuNote::MenuTitleCut: if (number <= 32) breaks(note, number, "a title cut that fits"); break;
    case MenuNote::CaptionCut: if (number <= 48) breaks(note, number, "a caption cut that fits"); break;
    case MenuNote::ActionCut: if (number <= 75) breaks(note, number, "an action cut that fits"); break;
    case MenuNote::TagOpensNoSubmenu:
    case MenuNote::EntryWithoutActions:
        if (number < 1 || number > MaxMenuItems) breaks(note, number, "no entry");
        break;
    case MenuNote::SubmenuNotOpened:
        if (number < 1 || number > MaxSubmenuGroups || MenuTable.groups[number].first == 0) breaks(note, number, "no group");
        break;
    case MenuNote::PlaceholderLeft:
        if (number < 1 || number > stored) breaks(note, number, "no action entry");
        // A placeholder's own name may be left too, when an expansion put it together ("[[DST]SRC]").
        if (text.size() < 3 || text.front() != '[' || text.back() != ']')
            breaks(note, number, "no bracketed word left");
        break;
    case MenuNote::CommandToRun:
        if (number < 1 || number > stored) breaks(note, number, "no action entry");
        if (text.size() + 4 > 255) breaks(note, number, "a command longer than the tail");
        break;
    case MenuNote::UnknownActionWord:
    case MenuNote::EscOutsideSubmenu:
    case MenuNote::ActionAfterStop:
    case MenuNote::ActionOfSubmenuOwner:
    case MenuNote::PageLinesNotShown:
    case MenuNote::TextTooLongExpanded:
    case MenuNote::CommandTooLong:
    case MenuNote::PageLineShown:
        if (number < 1 || number > stored) breaks(note, number, "no action entry");
        break;
    case MenuNote::CommandCut:
        if (number < 1 || number > stored) breaks(note, number, "no action entry");
        else if (!MenuTable.actions[number].cut) breaks(note, number, "a command cut whose line is whole");
        break;
    default: break;
    }
}

struct NoteChecker : pc::MenuNoteListener {
    void note(MenuNote note, int number, std::string_view text) override { checkNote(note, number, text); }
} noteChecker;

// The lines of the input as the loader reads them: CR, LF or CR LF end one, Ctrl-Z ends all.
int linesOf(std::string_view bytes) {
    int lines = 0;
    size_t at = 0;
    while (at < bytes.size() && bytes[at] != '\x1A') {
        ++lines;
        while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n' && bytes[at] != '\x1A') ++at;
        if (at < bytes.size() && bytes[at] == '\r') {
            ++at;
            if (at < bytes.size() && bytes[at] == '\n') ++at;
        } else if (at < bytes.size() && bytes[at] == '\n') {
            ++at;
        }
    }
    return lines;
}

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
        if (i > stored) FUZZ_CHECK(action.owner == 0 && action.text.empty() && !action.cut, input);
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

bool sameTable(const MenuDefinition& a, const MenuDefinition& b) {
    bool same = a.title == b.title && a.menuTitle == b.menuTitle && a.submenuLetters == b.submenuLetters &&
                a.actionCount == b.actionCount;
    for (int n = 0; n <= MaxMenuItems; ++n) same = same && a.items[n].tag == b.items[n].tag && a.items[n].caption == b.items[n].caption;
    for (int g = 0; g <= MaxSubmenuGroups; ++g) same = same && a.groups[g].first == b.groups[g].first && a.groups[g].last == b.groups[g].last;
    for (int i = 0; i <= MaxActionLines; ++i) same = same && a.actions[i].owner == b.actions[i].owner && a.actions[i].text == b.actions[i].text &&
                                                  a.actions[i].cut == b.actions[i].cut;
    return same;
}

// A file in UTF-8 loads as the same file written in code page 437 does (when that one reads byte
// for byte: its bytes may happen to be UTF-8 again).
void checkCodePage(const std::string& input, int exitCode) {
    const std::string reading = fuzz::codePage437Reading(input);
    if (reading == input.substr(0, input.find('\x1A')) || fuzz::codePage437Reading(reading) != reading) return;
    const MenuDefinition fromUtf8 = MenuTable;
    // The second reading is only compared: its notes are not the file's.
    pc::listenToMenuNotes(nullptr);
    fuzz::writeHostFile(hostFile, reading);
    MenuTable = MenuDefinition{};
    const int again = fuzz::runProgramPart(loadTheFile);
    pc::listenToMenuNotes(&noteChecker);
    FUZZ_CHECK(again == exitCode && sameTable(MenuTable, fromUtf8), input);
    fuzz::writeHostFile(hostFile, input);
    MenuTable = fromUtf8;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string root = fuzz::makeScratchDirectory("fuzz_menu_file_");
    hostFile = root + "/MENU.DAT";
    const std::string drives = "C=" + root;
    // Power-on starts DOS anew: the drives come after it.
    fuzz::powerOnMachine();
    pc::bootDrives(pc::thisDos(), drives.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    fuzz::writeHostFile(hostFile, input);
    MenuTable = MenuDefinition{};
    brokenNote.clear();
    linesRead = 0;
    pc::listenToMenuNotes(&noteChecker);
    const int exitCode = fuzz::runProgramPart(loadTheFile);
    const bool refused = exitCode != -1;
    checkCodePage(input, exitCode);
    checkTable(input, refused);
    if (!refused) {
        FUZZ_CHECK(linesRead == linesOf(input), std::to_string(linesRead) + " lines read in " + input);
        reviewMenuTable();
    }
    pc::listenToMenuNotes(nullptr);
    FUZZ_CHECK(brokenNote.empty(), brokenNote + " for " + input);
    if (!refused) return 0;

    FUZZ_CHECK(exitCode == CannotStartExitCode, input);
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
