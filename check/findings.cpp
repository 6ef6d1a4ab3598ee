#include "check/findings.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "check/host_checks.h"
#include "platform/shared/upper_copy.h"
#include "shell/menu_table.h"
#include "shell/text_ops.h"

namespace check {

namespace {

struct Finding {
    int line;
    std::string message;
};

// Filled in the order notes arrive; writeFindings puts them in file order only when printing.
std::vector<Finding> findings;
bool fileRefused = false;
// The line read last, and where the entries, action entries and groups came from.
int currentLine = 0;
// Indexed by entry, action-entry or group number from 1; slot 0 is never written, and a slot left
// at 0 means the line is unknown.
int itemLines[MaxMenuItems + 1] = {};
int actionLines[MaxActionLines + 1] = {};
int groupLines[MaxSubmenuGroups + 1] = {};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Returns 0 for a number outside 1..count, so such a finding is printed without a line. For
// example, number 0 or count + 1 both give 0.
int lineOf(const int* lines, int count, int number) { return number >= 1 && number <= count ? lines[number] : 0; }

// A ";" that the line's blanks keep from being a comment.
bool indentedComment(std::string_view text) { return !text.empty() && text[0] == ';'; }

// A line that the reader passes over: why, in words.
std::string ignoredLine(MenuNote note, std::string_view text) {
    // Tested first, so a line starting with ';' gets this message whatever note came with it.
    if (indentedComment(text)) return "alleen een regel die met ';' begint is commentaar: regel genegeerd";
    if (note == MenuNote::KeyIgnored) {
        // A key ending in a blank means the blank stood before '=', which gets its own message
        // rather than "unknown key".
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            return "sleutel " + quoted(text) + ": geen spatie voor '=' toegestaan; regel genegeerd";
        return "onbekende sleutel " + quoted(text) + ": regel genegeerd";
    }
    if (note == MenuNote::MainKeyInSubmenus) return quoted(text) + " na SUB telt niet: regel genegeerd";
    if (note == MenuNote::SubmenuKeyInMain) return quoted(text) + " voor SUB telt niet: regel genegeerd";
    // Trimmed and in capitals, the text is compared with the three section words. A match means
    // the line would have been one of them but for what followed the word.
    const Text255 word = trimBlanks(upperCopy(Text255(text)));
    if (word == "MAIN" || word == "SUB" || word == "END")
        return quoted(text) + " is geen " + std::string(word.view()) + " door de spaties erachter: regel genegeerd";
    return "onbekende regel " + quoted(text) + ": geen sleutel, actieregel, MAIN, SUB of END; genegeerd";
}

// For example, cutText("regel", 300, 255) gives "regel van 300 bytes ingekort tot 255".
std::string cutText(const char* what, int length, int kept) {
    return std::string(what) + " van " + std::to_string(length) + " bytes ingekort tot " + std::to_string(kept);
}

// A group's letter is the tag of its first item, so it is empty when that item has no tag.
std::string letterOfGroup(int g) {
    const ItemGroup& group = MenuTable.groups[g];
    return std::string(MenuTable.items[group.first].tag.view());
}

// A submenu group that no main entry opens: why.
std::string groupNotOpened(int g) {
    const std::string letter = letterOfGroup(g);
    if (letter.empty()) return "submenu zonder letter: geen hoofdmenukeuze opent het";
    // Only groups before g are searched, so with groups 2 and 5 both lettered B, group 5 is
    // reported as the second one and group 2 gets the general message.
    for (int earlier = 1; earlier < g; ++earlier)
        if (letterOfGroup(earlier) == letter)
            return "tweede submenu met letter " + letter + ": MENU_" + letter + " opent alleen het eerste";
    return "submenu " + letter + " wordt door geen hoofdmenukeuze geopend (geen MENU_" + letter + ")";
}

std::string placeholderLeft(std::string_view word) {
    const Text255 capitals = upperCopy(Text255(word));
    // The special hint is given only when the word was not already in capitals and its capitals
    // match a placeholder. For example, "[src]" becomes "[SRC]". Anything else gets the general
    // message.
    if (!(capitals == word)) {
        for (const char* placeholder : {"[SRC]", "[DST]", "[DST_DRIVE]", "[SRC_DRIVE]"})
            if (capitals == placeholder)
                return std::string(word) + " blijft staan: alleen " + placeholder + " in hoofdletters wordt ingevuld";
    }
    return std::string(word) + " is geen plaatshouder en blijft staan";
}

// Notes about the line read last.
bool takeReadingNote(MenuNote note, int number, std::string_view text) {
    // Returns true when the note concerns reading and was handled here; false hands it on to
    // takeTableNote.
    switch (note) {
    case MenuNote::LineRead:
        // Every later reading note is put on the line counted here, so this note must come before
        // the other notes about the same line. Here number is the line's length in bytes, reported
        // when above 255.
        ++currentLine;
        if (number > 255) addFinding(currentLine, cutText("regel", number, 255));
        return true;
    case MenuNote::WordIgnored:
    case MenuNote::KeyIgnored:
    case MenuNote::MainKeyInSubmenus:
    case MenuNote::SubmenuKeyInMain: addFinding(currentLine, ignoredLine(note, text)); return true;
    case MenuNote::TitleCut: addFinding(currentLine, cutText("titel", number, 32)); return true;
    case MenuNote::MenuTitleCut: addFinding(currentLine, cutText("menutitel", number, 32)); return true;
    case MenuNote::CaptionCut: addFinding(currentLine, cutText("menukeuze", number, 48)); return true;
    case MenuNote::ActionCut: addFinding(currentLine, cutText("actieregel", number, 75)); return true;
    case MenuNote::TagLonger:
        // The letter is the character after the first '_'. With no '_', find gives npos, and npos
        // + 1 wraps to 0, so the first character is quoted.
        addFinding(currentLine, "sleutel " + quoted(text) + ": alleen de letter " +
                                    std::string(text.substr(text.find('_') + 1, 1)) + " telt");
        return true;
    case MenuNote::SubmenuWithoutLetter:
        addFinding(currentLine, "SUBMENU_ zonder letter: de submenu's erna liggen niet meer op de plaats van hun letter");
        return true;
    case MenuNote::EntriesEmptied:
        addFinding(currentLine, "MAIN wist de " + std::to_string(number) +
                                    " menukeuzes ervoor; hun actieregels horen bij de nieuwe keuzes van dezelfde nummers");
        return true;
    case MenuNote::ActionWithoutEntry:
        addFinding(currentLine, "actieregel voor de eerste menukeuze: wordt nooit uitgevoerd");
        return true;
    case MenuNote::EntryAdded: if (number >= 1 && number <= MaxMenuItems) itemLines[number] = currentLine; return true;
    case MenuNote::ActionStored: if (number >= 1 && number <= MaxActionLines) actionLines[number] = currentLine; return true;
    case MenuNote::GroupStarted: if (number >= 1 && number <= MaxSubmenuGroups) groupLines[number] = currentLine; return true;
    case MenuNote::Refused:
        // Kept apart from the findings so refused() can answer without searching the messages. The
        // finding is still added.
        fileRefused = true;
        addFinding(currentLine, "het programma stopt met: " + std::string(text));
        return true;
    // Every note not listed above is left for takeTableNote.
    default: return false;
    }
}

// Notes about the loaded table, each about an entry, an action entry or a group.
void takeTableNote(MenuNote note, int number, std::string_view text) {
    // Computed for every note, though only the action-entry cases use it. For those, number is the
    // action entry's number.
    const int action = lineOfAction(number);
    switch (note) {
    case MenuNote::TagOpensNoSubmenu:
        addFinding(lineOf(itemLines, MaxMenuItems, number),
                   "letter " + std::string(text) + " opent geen submenu (geen SUBMENU_" + std::string(text) +
                       "): Enter voert de actieregels van deze keuze uit");
        break;
    // Here number is the group's number, used both for its line and for its letter.
    case MenuNote::SubmenuNotOpened: addFinding(lineOf(groupLines, MaxSubmenuGroups, number), groupNotOpened(number)); break;
    case MenuNote::EntryWithoutActions:
        addFinding(lineOf(itemLines, MaxMenuItems, number),
                   "menukeuze " + quoted(MenuTable.items[number].caption.view()) + " heeft geen actieregels: Enter doet niets");
        break;
    case MenuNote::UnknownActionWord:
        addFinding(action, "onbekend actiewoord " + quoted(text) + ": regel wordt overgeslagen");
        break;
    case MenuNote::EscOutsideSubmenu:
        addFinding(action, "<ESC> buiten een submenu: beëindigt alleen de actieregels van deze keuze");
        break;
    case MenuNote::ActionAfterStop:
        addFinding(action, "actieregel na " + std::string(text) + " van dezelfde keuze: wordt nooit uitgevoerd");
        break;
    case MenuNote::ActionOfSubmenuOwner:
        addFinding(action, "actieregel van een hoofdmenukeuze met een submenu: wordt nooit uitgevoerd");
        break;
    case MenuNote::PageLinesNotShown:
        addFinding(action, "tekstpagina van meer dan 20 regels: deze regel en de rest worden niet getoond");
        break;
    case MenuNote::TextTooLongExpanded:
        addFinding(action, "na het invullen van de plaatshouders langer dan 255 bytes: ingekort");
        break;
    case MenuNote::CommandTooLong:
        addFinding(action, "opdracht te lang na het invullen van de plaatshouders: wordt niet uitgevoerd");
        break;
    case MenuNote::CommandCut: addFinding(action, "opdracht ingekort met de regel: wordt niet uitgevoerd"); break;
    case MenuNote::PlaceholderLeft: addFinding(action, placeholderLeft(text)); break;
    // Lines shown on a text page and commands to run go on to the host checks, together with the
    // action entry's line.
    case MenuNote::PageLineShown: checkFilesNamed(action, text); break;
    case MenuNote::CommandToRun: checkCommand(action, text); break;
    default: break;
    }
}

}  // namespace

// A note claimed by reading never reaches the table switch, even if that switch also lists it.
void takeNote(MenuNote note, int number, std::string_view text) {
    if (!takeReadingNote(note, number, text)) takeTableNote(note, number, text);
}

void addFinding(int line, std::string message) { findings.push_back({line, std::move(message)}); }

int lineOfAction(int entry) { return lineOf(actionLines, MaxActionLines, entry); }

bool refused() { return fileRefused; }

int writeFindings(const std::string& fileName) {
    // The stable sort keeps findings on the same line in the order they were added.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (const Finding& f : findings) {
        if (f.line > 0) std::printf("%s:%d: %s\n", fileName.c_str(), f.line, f.message.c_str());
        else std::printf("%s: %s\n", fileName.c_str(), f.message.c_str());
    }
    // Flushed so the findings are written out before the caller goes on, for example to std::exit.
    std::fflush(stdout);
    // The count includes line-0 findings. The checker exits with 1 when it is above 0, unless the
    // file was refused.
    return static_cast<int>(findings.size());
}

}  // namespace check
