#include "shell/menu_file.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/menu_notes.h"
#include "platform/shared/upper_copy.h"
#include "screen/window.h"
#include "shell/menu_table.h"

namespace {

// Where the loader is while it reads: the section and the current group.
struct LoaderPlace {
    bool submenuSection = false;
    int group = 0;
};

[[noreturn]] void refuseFile(const char* message, const Text255& fileName) {
    Text255 text = message;
    text.append(fileName);
    noteMenu(MenuNote::Refused, 0, text.view());
    fatalError(text);
}

// A value is stored cut to its field; a listener hears of the cut.
template <int N>
void storeValue(BoundedText<N>& field, const Text255& value, MenuNote cutNote) {
    field = value;
    if (value.size() > N) noteMenu(cutNote, value.size());
}

// Comment lines become empty, then the leading spaces and tabs go; trailing blanks stay.
Text255 prepareLine(const Text255& line) {
    Text255 prepared = line;
    if (!prepared.empty() && prepared.at(0) == ';') prepared.clear();
    int blanks = 0;
    while (blanks < prepared.size() && (prepared.at(blanks) == 0x20 || prepared.at(blanks) == 0x09)) ++blanks;
    prepared.removeFirst(blanks);
    return prepared;
}

bool startsWith(const Text255& text, std::string_view prefix) {
    return text.size() >= static_cast<int>(prefix.size()) && text.view().substr(0, prefix.size()) == prefix;
}

// One more action entry counted. END lines count without a limit test, so the count stops at the
// largest value it holds instead of turning negative: past 60 its exact size no longer matters,
// as every further action line is refused anyway.
void countActionEntry() {
    if (MenuTable.actionCount < INT16_MAX) ++MenuTable.actionCount;
}

// True when the bytes of the line past the first `kept` are more than blanks: cutting it there
// loses some of what it says.
bool losesMoreThanBlanks(const Text255& line, int kept) {
    for (int i = kept; i < line.size(); ++i)
        if (line.at(i) != 0x20 && line.at(i) != 0x09) return true;
    return false;
}

// `lineCut`: the file's line was longer than a line is read, its rest skipped.
void takeActionLine(const Text255& line, bool lineCut, const LoaderPlace& place, const Text255& fileName) {
    countActionEntry();
    if (MenuTable.actionCount > MaxActionLines) refuseFile("Too many lines in ", fileName);
    ActionLine& entry = MenuTable.actions[MenuTable.actionCount];
    entry.owner = MenuTable.groups[place.group].last;
    storeValue(entry.text, line, MenuNote::ActionCut);
    // Kept with the line, so that a command cut short is never run as if it were whole: what is
    // left of it can name another file ("rm -rf [SRC]\" of "rm -rf [SRC]\OLD_FOLDER").
    entry.cut = lineCut || losesMoreThanBlanks(line, entry.text.size());
    noteMenu(MenuNote::ActionStored, MenuTable.actionCount);
    if (entry.owner == 0) noteMenu(MenuNote::ActionWithoutEntry, MenuTable.actionCount);
}

void addMainEntry(const Text255& key, const Text255& value, const LoaderPlace& place, const Text255& fileName) {
    ItemGroup& group = MenuTable.groups[place.group];
    // The table holds 32 entries; a file with more is refused rather than written past it.
    if (group.last >= MaxMenuItems) refuseFile("Te veel menukeuzes in ", fileName);
    ++group.last;
    MenuItem& item = MenuTable.items[group.last];
    item.tag.clear();
    if (key.size() >= 6) item.tag.append(key.pos(6));
    if (key.size() > 6) noteMenu(MenuNote::TagLonger, group.last, key.view());
    storeValue(item.caption, value, MenuNote::CaptionCut);
    noteMenu(MenuNote::EntryAdded, group.last);
}

void addSubmenuEntry(const Text255& key, const Text255& value, LoaderPlace& place, const Text255& fileName) {
    BoundedText<1> letter;
    if (key.size() >= 9) letter.append(key.pos(9));
    if (key.size() > 9) noteMenu(MenuNote::TagLonger, 0, key.view());
    if (letter.empty()) noteMenu(MenuNote::SubmenuWithoutLetter, 0);
    int& g = place.group;
    if (g == 0 || !(MenuTable.items[MenuTable.groups[g].last].tag == letter)) {
        // Ten submenu groups and 32 entries are all the table holds; more refuse the file.
        if (g >= MaxSubmenuGroups) refuseFile("Te veel submenu's in ", fileName);
        if (MenuTable.groups[g].last >= MaxMenuItems) refuseFile("Te veel menukeuzes in ", fileName);
        ++g;
        MenuTable.groups[g].last = static_cast<uint16_t>(MenuTable.groups[g - 1].last + 1);
        MenuTable.groups[g].first = MenuTable.groups[g].last;
        MenuTable.submenuLetters.append(letter);
        noteMenu(MenuNote::GroupStarted, g);
    } else {
        if (MenuTable.groups[g].last >= MaxMenuItems) refuseFile("Te veel menukeuzes in ", fileName);
        ++MenuTable.groups[g].last;
    }
    MenuItem& item = MenuTable.items[MenuTable.groups[g].last];
    item.tag = letter;
    storeValue(item.caption, value, MenuNote::CaptionCut);
    noteMenu(MenuNote::EntryAdded, MenuTable.groups[g].last);
}

void takeKeyLine(const Text255& line, LoaderPlace& place, const Text255& fileName) {
    const int p = static_cast<int>(line.view().find('=')) + 1;
    Text255 key;
    key.assign(line.view().substr(0, static_cast<size_t>(p - 1)));
    key = upperCopy(key);
    Text255 value;
    value.assign(line.view().substr(static_cast<size_t>(p)));
    if (key == "TITLE") storeValue(MenuTable.title, value, MenuNote::TitleCut);
    else if (key == "MENUTITLE") storeValue(MenuTable.menuTitle, value, MenuNote::MenuTitleCut);
    else if (!place.submenuSection && startsWith(key, "MENU_")) addMainEntry(key, value, place, fileName);
    else if (place.submenuSection && startsWith(key, "SUBMENU_")) addSubmenuEntry(key, value, place, fileName);
    else if (startsWith(key, "MENU_")) noteMenu(MenuNote::MainKeyInSubmenus, 0, key.view());
    else if (startsWith(key, "SUBMENU_")) noteMenu(MenuNote::SubmenuKeyInMain, 0, key.view());
    else noteMenu(MenuNote::KeyIgnored, 0, key.view());
}

// The entries a MAIN line empties: those with a caption or a tag.
int entriesInUse() {
    int used = 0;
    for (int n = 1; n <= MaxMenuItems; ++n)
        if (!MenuTable.items[n].caption.empty() || !MenuTable.items[n].tag.empty()) ++used;
    return used;
}

void takeKeywordLine(const Text255& line, LoaderPlace& place) {
    const Text255 word = upperCopy(line);
    if (word == "MAIN") {
        if (const int used = entriesInUse(); used > 0) noteMenu(MenuNote::EntriesEmptied, used);
        for (int n = 1; n <= MaxMenuItems; ++n) {
            MenuTable.items[n].caption.clear();
            MenuTable.items[n].tag.clear();
        }
        MenuTable.groups[place.group].last = 0;
    } else if (word == "SUB") {
        place.submenuSection = true;
        MenuTable.submenuLetters.clear();
    } else if (word == "END") {
        countActionEntry();
    } else {
        noteMenu(MenuNote::WordIgnored, 0, line.view());
    }
}

void takeLine(const Text255& line, bool lineCut, LoaderPlace& place, const Text255& fileName) {
    if (line.at(0) == '<') takeActionLine(line, lineCut, place, fileName);
    else if (line.view().find('=') != std::string_view::npos) takeKeyLine(line, place, fileName);
    else takeKeywordLine(line, place);
}

}  // namespace

void loadMenuFile(const Text255& fileName) {
    MenuTable.title.clear();
    MenuTable.menuTitle.clear();
    MenuTable.actionCount = 0;
    LoaderPlace place;
    if (!menuFileExists(fileName)) refuseFile("Bestand niet gevonden: ", fileName);
    // A name the search finds but that cannot be read (a directory, say) is refused the same way.
    static DosTextFile file;
    if (dosOpenText(fileName, file) != DosOk) refuseFile("Bestand niet leesbaar: ", fileName);
    while (!dosEndOfFile(file)) {
        Text255 line;
        const int read = dosReadLine(file, line);
        noteMenu(MenuNote::LineRead, file.lineLength);
        if (read != DosOk) {
            dosClose(file);
            refuseFile("Bestand niet leesbaar: ", fileName);
        }
        const Text255 prepared = prepareLine(line);
        if (prepared.empty()) continue;
        takeLine(prepared, file.lineLength > Text255::capacity, place, fileName);
    }
    dosClose(file);
}

bool menuFileExists(const Text255& fileName) {
    static DosSearchRecord record;
    int result = dosFindFirst(fileName, DosAttrAnyEntry, record);
    while (result == DosOk && record.name.size() > 0 && record.name.at(0) == '.') result = dosFindNext(record);
    return result == DosOk;
}

void fatalError(const Text255& message) {
    setWindow(1, 1, 80, 25);
    consoleClear();
    consoleWriteLine(message.view());
    dosTerminate(CannotStartExitCode);
}
