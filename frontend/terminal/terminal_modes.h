// The modes a VT-compatible terminal keeps from one program to the next, and the bytes that put
// them back to the terminal's defaults. A command the menu runs may leave any of them set (a
// full-screen program that crashed, `tput csr`, `cat` of a binary file, an editor that asked for
// the kitty keyboard protocol or changed the default colours); so may the program that ran before
// ours. They are set back when the picture takes the terminal, when it comes back from a command,
// and at the end, so that neither the picture nor the shell after it sees them.
#pragma once

namespace frontend::modes {

// The pieces, in the order they are sent.
// The soft reset (DECSTR): the scroll region, origin mode, insert mode, the character sets, the
// colours, the cursor shown; in a DEC terminal without moving the cursor.
#define PELLIDOR_MODES_SOFT_RESET "\x1b[!p"
// The main screen (1047, which leaves the cursor where it is, unlike 1049).
#define PELLIDOR_MODES_MAIN_SCREEN "\x1b[?1047l"
// The margins: the whole screen as scroll region, origin mode off, no left and right margins.
// These put the cursor home.
#define PELLIDOR_MODES_MARGINS "\x1b[r\x1b[?6l\x1b[?69l"
// The keyboard: the kitty protocol's flags (every entry a command pushed popped, then the screen's
// own flags set to none) and xterm's modifyOtherKeys back to the terminal's own setting. A terminal
// that knows neither passes them over.
#define PELLIDOR_MODES_KEYBOARD_PROTOCOLS "\x1b[<99u\x1b[=0;1u\x1b[>4m"
// The rest: replace mode, G0 and G1 as ASCII with G0 shifted in, normal cursor keys and keypad,
// no mouse reporting in any of its forms, no bracketed paste, no focus reports, a normal (not
// reverse) screen, the terminal's cursor shape, its own palette, its default foreground,
// background and cursor colours (OSC 110, 111, 112), plain colours, the cursor shown and autowrap
// on.
#define PELLIDOR_MODES_REST                                                              \
    "\x1b[4l"                                                                            \
    "\x1b(B\x1b)B\x0f"                                                                   \
    "\x1b[?1l\x1b>"                                                                      \
    "\x1b[?9l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l"         \
    "\x1b[?2004l"                                                                        \
    "\x1b[?1004l"                                                                        \
    "\x1b[?5l"                                                                           \
    "\x1b[0 q"                                                                           \
    "\x1b]104\x1b\\"                                                                     \
    "\x1b]110\x1b\\\x1b]111\x1b\\\x1b]112\x1b\\"                                         \
    "\x1b[0m\x1b[?25h\x1b[?7h"

// Every mode at its default; the cursor ends at home (the picture or the shell's prompt is then
// placed anew).
inline constexpr char Defaults[] = PELLIDOR_MODES_SOFT_RESET PELLIDOR_MODES_MAIN_SCREEN PELLIDOR_MODES_MARGINS
    PELLIDOR_MODES_KEYBOARD_PROTOCOLS PELLIDOR_MODES_REST;

// The same defaults with the cursor left where a command left it, so that what the program writes
// next (the key prompt) follows the command's output, without asking the terminal where that is:
// the cursor is saved (DECSC) once the soft reset and the main screen are in place and restored
// (DECRC) after the margins and the keyboard protocols, which may move it; DECRC also brings back
// the character set and colours saved with it, so the rest comes after. A terminal without the
// soft reset may keep origin mode on until the next Defaults; with the whole screen as its margins
// that addresses the cursor as without it.
inline constexpr char DefaultsKeepingTheCursor[] = PELLIDOR_MODES_SOFT_RESET PELLIDOR_MODES_MAIN_SCREEN "\x1b" "7"
    PELLIDOR_MODES_MARGINS PELLIDOR_MODES_KEYBOARD_PROTOCOLS "\x1b" "8" PELLIDOR_MODES_REST;

#undef PELLIDOR_MODES_SOFT_RESET
#undef PELLIDOR_MODES_MAIN_SCREEN
#undef PELLIDOR_MODES_MARGINS
#undef PELLIDOR_MODES_KEYBOARD_PROTOCOLS
#undef PELLIDOR_MODES_REST

}  // namespace frontend::modes
