#include "shell/menu_file.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "screen/window.h"
#include "shell/menu_table.h"
#include "shell/text_ops.h"

namespace {

// Where the loader is while it reads: the section and the current group.
struct LoaderPlace {
    bool submenuSection = false;
    int group = 0;
};

[[noreturn]] void refuseFile(const char* message, const Text255& fileName) {
    Text255 text = message;
    text.append(fileName);
    fatalError(text);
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

void takeActionLine(const Text255& line, const LoaderPlace& place, const Text255& fileName) {
    ++MenuTable.actionCount;
    if (MenuTable.actionCount > MaxActionLines) refuseFile("Too many lines in ", fileName);
    ActionLine& entry = MenuTable.actions[MenuTable.actionCount];
    entry.owner = MenuTable.groups[place.group].last;
    entry.text = line;
}

void addMainEntry(const Text255& key, const Text255& value, const LoaderPlace& place, const Text255& fileName) {
    ItemGroup& group = MenuTable.groups[place.group];
    // The table holds 32 entries; a file with more is refused rather than written past it.
    if (group.last >= MaxMenuItems) refuseFile("Te veel menukeuzes in ", fileName);
    ++group.last;
    MenuItem& item = MenuTable.items[group.last];
    item.tag.clear();
    if (key.size() >= 6) item.tag.append(key.pos(6));
    item.caption = value;
}

void addSubmenuEntry(const Text255& key, const Text255& value, LoaderPlace& place, const Text255& fileName) {
    BoundedText<1> letter;
    if (key.size() >= 9) letter.append(key.pos(9));
    int& g = place.group;
    if (g == 0 || !(MenuTable.items[MenuTable.groups[g].last].tag == letter)) {
        // Ten submenu groups and 32 entries are all the table holds; more refuse the file.
        if (g >= MaxSubmenuGroups) refuseFile("Te veel submenu's in ", fileName);
        if (MenuTable.groups[g].last >= MaxMenuItems) refuseFile("Te veel menukeuzes in ", fileName);
        ++g;
        MenuTable.groups[g].last = static_cast<uint16_t>(MenuTable.groups[g - 1].last + 1);
        MenuTable.groups[g].first = MenuTable.groups[g].last;
        MenuTable.submenuLetters.append(letter);
    } else {
        if (MenuTable.groups[g].last >= MaxMenuItems) refuseFile("Te veel menukeuzes in ", fileName);
        ++MenuTable.groups[g].last;
    }
    MenuItem& item = MenuTable.items[MenuTable.groups[g].last];
    item.tag = letter;
    item.caption = value;
}

void takeKeyLine(const Text255& line, LoaderPlace& place, const Text255& fileName) {
    const int p = static_cast<int>(line.view().find('=')) + 1;
    Text255 key;
    key.assign(line.view().substr(0, static_cast<size_t>(p - 1)));
    key = upperCopy(key);
    Text255 value;
    value.assign(line.view().substr(static_cast<size_t>(p)));
    if (key == "TITLE") MenuTable.title = value;
    else if (key == "MENUTITLE") MenuTable.menuTitle = value;
    else if (!place.submenuSection && startsWith(key, "MENU_")) addMainEntry(key, value, place, fileName);
    else if (place.submenuSection && startsWith(key, "SUBMENU_")) addSubmenuEntry(key, value, place, fileName);
}

void takeKeywordLine(const Text255& line, LoaderPlace& place) {
    const Text255 word = upperCopy(line);
    if (word == "MAIN") {
        for (int n = 1; n <= MaxMenuItems; ++n) {
            MenuTable.items[n].caption.clear();
            MenuTable.items[n].tag.clear();
        }
        MenuTable.groups[place.group].last = 0;
    } else if (word == "SUB") {
        place.submenuSection = true;
        MenuTable.submenuLetters.clear();
    } else if (word == "END") {
        ++MenuTable.actionCount;
    }
}

void takeLine(const Text255& line, LoaderPlace& place, const Text255& fileName) {
    if (line.at(0) == '<') takeActionLine(line, place, fileName);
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
        if (dosReadLine(file, line) != DosOk) {
            dosClose(file);
            refuseFile("Bestand niet leesbaar: ", fileName);
        }
        const Text255 prepared = prepareLine(line);
        if (prepared.empty()) continue;
        takeLine(prepared, place, fileName);
    }
    dosClose(file);
}

bool menuFileExists(const Text255& fileName) {
    static DosSearchRecord record;
    int result = dosFindFirst(fileName, 0x3F, record);
    while (result == DosOk && record.name.size() > 0 && record.name.at(0) == '.') result = dosFindNext(record);
    return result == DosOk;
}

void fatalError(const Text255& message) {
    setWindow(1, 1, 80, 25);
    consoleClear();
    consoleWriteLine(message.view());
    dosTerminate(0);
}
