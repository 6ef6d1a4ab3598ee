/*
 * Turns the menu program's notes about its menu file into findings tied to menu-file lines.
 * Reading notes arrive while the file loads: they advance the line counter and record, per entry,
 * action entry and group number, the line it came from, so that the table notes sent by the review
 * after loading can be placed on those lines. The note method offers each note to the reading
 * notes first and hands any note they do not claim to the table notes. Shown page lines and
 * commands to run go on to the host checks.
 */
#include "programs/pellidor/check/note_taker.h"

#include <string>

#include "platform/shared/upper_copy.h"
#include "programs/pellidor/check/host_checks.h"
#include "shell/menu_table.h"
#include "shell/text_ops.h"

namespace check {

namespace {

// Wraps the text in double quotes as it stands; quotes inside it are not escaped.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

int lineOf(const int* lines, int count, int number) { return number >= 1 && number <= count ? lines[number] : 0; }

// A ";" that the line's blanks keep from being a comment.
bool indentedComment(std::string_view text) { return !text.empty() && text[0] == ';'; }

// A line that the reader passes over: why, in words.
std::string ignoredLine(MenuNote note, std::string_view text) {
    // Checked before the note kind, so any ignored line whose given text starts with ';' gets this
    // message.
    if (indentedComment(text)) return "alleen een regel die met ';' begint is commentaar: regel genegeerd";
    if (note == MenuNote::KeyIgnored) {
        // The key text ends in a blank when the line had spaces or tabs before '=', as in "TITLE
        // =".
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            return "sleutel " + quoted(text) + ": geen spatie voor '=' toegestaan; regel genegeerd";
        return "onbekende sleutel " + quoted(text) + ": regel genegeerd";
    }
    if (note == MenuNote::MainKeyInSubmenus) return quoted(text) + " na SUB telt niet: regel genegeerd";
    if (note == MenuNote::SubmenuKeyInMain) return quoted(text) + " voor SUB telt niet: regel genegeerd";
    // Upper-cased and trimmed, so "main" followed by blanks becomes MAIN and is named in capitals.
    const Text255 word = trimBlanks(upperCopy(Text255(text)));
    if (word == "MAIN" || word == "SUB" || word == "END")
        return quoted(text) + " is geen " + std::string(word.view()) + " door de spaties erachter: regel genegeerd";
    return "onbekende regel " + quoted(text) + ": geen sleutel, actieregel, MAIN, SUB of END; genegeerd";
}

// For example cutText("titel", 40, 32) gives "titel van 40 bytes ingekort tot 32".
std::string cutText(const char* what, int length, int kept) {
    return std::string(what) + " van " + std::to_string(length) + " bytes ingekort tot " + std::to_string(kept);
}

// A group's letter is the tag of its first item; an empty tag gives an empty string.
std::string letterOfGroup(int g) {
    const ItemGroup& group = MenuTable.groups[g];
    return std::string(MenuTable.items[group.first].tag.view());
}

// A submenu group that no main entry opens: why.
std::string groupNotOpened(int g) {
    const std::string letter = letterOfGroup(g);
    if (letter.empty()) return "submenu zonder letter: geen hoofdmenukeuze opent het";
    // Groups count from 1 and only earlier ones are compared, so with groups 2 and 5 both lettered
    // B, group 5 is reported as the second; the first is treated as the one MENU_B opens.
    for (int earlier = 1; earlier < g; ++earlier)
        if (letterOfGroup(earlier) == letter)
            return "tweede submenu met letter " + letter + ": MENU_" + letter + " opent alleen het eerste";
    return "submenu " + letter + " wordt door geen hoofdmenukeuze geopend (geen MENU_" + letter + ")";
}

std::string placeholderLeft(std::string_view word) {
    const Text255 capitals = upperCopy(Text255(word));
    // Only a word with lower-case letters differs from its capitals; "[src]" then matches "[SRC]",
    // while "[SRC]" itself or "[FOO]" falls through to the general message.
    if (!(capitals == word)) {
        for (const char* placeholder : {"[SRC]", "[DST]", "[DST_DRIVE]", "[SRC_DRIVE]"})
            if (capitals == placeholder)
                return std::string(word) + " blijft staan: alleen " + placeholder + " in hoofdletters wordt ingevuld";
    }
    return std::string(word) + " is geen plaatshouder en blijft staan";
}

}  // namespace

// Notes about the line read last.
bool NoteTaker::takeReadingNote(MenuNote note, int number, std::string_view text) {
    switch (note) {
    case MenuNote::LineRead:
        // Each LineRead note moves to the next line; its number is the line's length, and over 255
        // bytes the line is reported as cut to 255.
        ++currentLine_;
        if (number > 255) findings_.add(currentLine_, cutText("regel", number, 255));
        return true;
    case MenuNote::WordIgnored:
    case MenuNote::KeyIgnored:
    case MenuNote::MainKeyInSubmenus:
    case MenuNote::SubmenuKeyInMain: findings_.add(currentLine_, ignoredLine(note, text)); return true;
    // The limits 32, 32, 48 and 75 appear only in these messages; the notes carry the length
    // before cutting.
    case MenuNote::TitleCut: findings_.add(currentLine_, cutText("titel", number, 32)); return true;
    case MenuNote::MenuTitleCut: findings_.add(currentLine_, cutText("menutitel", number, 32)); return true;
    case MenuNote::CaptionCut: findings_.add(currentLine_, cutText("menukeuze", number, 48)); return true;
    case MenuNote::ActionCut: findings_.add(currentLine_, cutText("actieregel", number, 75)); return true;
    case MenuNote::TagLonger:
        findings_.add(currentLine_, "sleutel " + quoted(text) + ": alleen de letter " +
                                    std::string(text.substr(text.find('_') + 1, 1)) + " telt");
        return true;
    case MenuNote::SubmenuWithoutLetter:
        findings_.add(currentLine_, "SUBMENU_ zonder letter: de submenu's erna liggen niet meer op de plaats van hun letter");
        return true;
    case MenuNote::EntriesEmptied:
        findings_.add(currentLine_, "MAIN wist de " + std::to_string(number) +
                                    " menukeuzes ervoor; hun actieregels horen bij de nieuwe keuzes van dezelfde nummers");
        return true;
    case MenuNote::ActionWithoutEntry:
        findings_.add(currentLine_, "actieregel voor de eerste menukeuze: wordt nooit uitgevoerd");
        return true;
    case MenuNote::EntryAdded: if (number >= 1 && number <= MaxMenuItems) itemLines_[number] = currentLine_; return true;
    case MenuNote::ActionStored: if (number >= 1 && number <= MaxActionLines) actionLines_[number] = currentLine_; return true;
    case MenuNote::GroupStarted: if (number >= 1 && number <= MaxSubmenuGroups) groupLines_[number] = currentLine_; return true;
    // Marks the findings as refused, which makes the check end with status 2.
    case MenuNote::Refused: findings_.refuse(currentLine_, "het programma stopt met: " + std::string(text)); return true;
    // False lets note hand the note to takeTableNote.
    default: return false;
    }
}

// Notes about the loaded table, each about an entry, an action entry or a group.
void NoteTaker::takeTableNote(MenuNote note, int number, std::string_view text) {
    // Looked up for every table note; only the action-entry cases use it, the others read their
    // own arrays.
    const int action = lineOf(actionLines_, MaxActionLines, number);
    switch (note) {
    case MenuNote::TagOpensNoSubmenu:
        findings_.add(lineOf(itemLines_, MaxMenuItems, number),
                   "letter " + std::string(text) + " opent geen submenu (geen SUBMENU_" + std::string(text) +
                       "): Enter voert de actieregels van deze keuze uit");
        break;
    case MenuNote::SubmenuNotOpened: findings_.add(lineOf(groupLines_, MaxSubmenuGroups, number), groupNotOpened(number)); break;
    case MenuNote::EntryWithoutActions:
        // The number indexes MenuTable.items directly for the caption shown.
        findings_.add(lineOf(itemLines_, MaxMenuItems, number),
                   "menukeuze " + quoted(MenuTable.items[number].caption.view()) + " heeft geen actieregels: Enter doet niets");
        break;
    case MenuNote::UnknownActionWord:
        findings_.add(action, "onbekend actiewoord " + quoted(text) + ": regel wordt overgeslagen");
        break;
    case MenuNote::EscOutsideSubmenu:
        findings_.add(action, "<ESC> buiten een submenu: beëindigt alleen de actieregels van deze keuze");
        break;
    case MenuNote::ActionAfterStop:
        findings_.add(action, "actieregel na " + std::string(text) + " van dezelfde keuze: wordt nooit uitgevoerd");
        break;
    case MenuNote::ActionOfSubmenuOwner:
        findings_.add(action, "actieregel van een hoofdmenukeuze met een submenu: wordt nooit uitgevoerd");
        break;
    case MenuNote::PageLinesNotShown:
        findings_.add(action, "tekstpagina van meer dan 20 regels: deze regel en de rest worden niet getoond");
        break;
    case MenuNote::TextTooLongExpanded:
        findings_.add(action, "na het invullen van de plaatshouders langer dan 255 bytes: ingekort");
        break;
    case MenuNote::CommandTooLong:
        findings_.add(action, "opdracht te lang na het invullen van de plaatshouders: wordt niet uitgevoerd");
        break;
    case MenuNote::CommandCut: findings_.add(action, "opdracht ingekort met de regel: wordt niet uitgevoerd"); break;
    case MenuNote::PlaceholderLeft: findings_.add(action, placeholderLeft(text)); break;
    // Both texts come with placeholders already filled in, as the program would show or run them.
    case MenuNote::PageLineShown: checkFilesNamed(findings_, action, text); break;
    case MenuNote::CommandToRun: checkCommand(findings_, action, text); break;
    default: break;
    }
}

void NoteTaker::note(MenuNote note, int number, std::string_view text) {
    if (!takeReadingNote(note, number, text)) takeTableNote(note, number, text);
}

}  // namespace check
