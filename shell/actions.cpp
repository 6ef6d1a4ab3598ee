#include "shell/actions.h"

#include "platform/shared/upper_copy.h"
#include "screen/window.h"
#include "shell/command_runner.h"
#include "shell/menu_table.h"
#include "shell/shell.h"
#include "shell/text_page.h"

void splitActionEntry(int i, Text255& word, Text255& argument) {
    const ActionLine& entry = actionEntry(i);
    const size_t p = entry.text.view().find('>');
    word.clear();
    argument.clear();
    if (p != std::string_view::npos) {
        word.assign(entry.text.view().substr(0, p + 1));
        word = upperCopy(word);
        argument.assign(entry.text.view().substr(p + 1, 80));
    }
}

namespace {

// Carries out action entry i of item; returns the last entry it used (a page uses several).
int executeEntry(int i, uint16_t item, uint8_t& leaveRequested) {
    Text255 word;
    Text255 argument;
    splitActionEntry(i, word, argument);
    if (word == "<TXT>") return showTextPage(i, item);
    if (word == "<END>") QuitFlag = true;
    else if (word == "<ESC>") leaveRequested = 1;
    else if (word == "<CMD>") runCommand(argument, false, !actionEntry(i).cut);
    else if (word == "<DOS>") runCommand(argument, true, !actionEntry(i).cut);
    return i;
}

}  // namespace

void runActions(uint16_t item, uint8_t& leaveRequested) {
    // Every counted entry is looked at, the last one too; entry 1 always.
    int i = 1;
    for (;;) {
        if (actionEntry(i).owner == item) i = executeEntry(i, item, leaveRequested);
        ++i;
        if (i > MenuTable.actionCount || QuitFlag || leaveRequested != 0 || LastKey.character == KeyEsc) return;
    }
}
