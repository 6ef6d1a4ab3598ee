// The modes a VT-compatible terminal keeps from one program to the next, and the bytes that put
// them back to the terminal's defaults. A command the menu runs may leave any of them set (a
// full-screen program that crashed, `tput csr`, `cat` of a binary file); so may the program that
// ran before ours. They are set back when the picture takes the terminal, when it comes back from
// a command, and at the end, so that neither the picture nor the shell after it sees them.
#pragma once
#include <string>

namespace frontend::modes {

// The soft reset (DECSTR) first; then, one by one, what it leaves out and what a terminal without
// it needs: the main screen (1047, which leaves the cursor where it is, unlike 1049), the whole
// screen as scroll region, origin mode off, replace mode, G0 and G1 as ASCII with G0 shifted in,
// normal cursor keys and keypad, no mouse reporting in any of its forms, no bracketed paste, no
// focus reports, a normal (not reverse) screen, no left and right margins, the terminal's cursor
// shape, its own palette, plain colours, the cursor shown and autowrap on.
// The scroll region and origin mode put the cursor home.
inline constexpr char Defaults[] =
    "\x1b[!p"
    "\x1b[?1047l"
    "\x1b[r"
    "\x1b[?6l"
    "\x1b[4l"
    "\x1b(B\x1b)B\x0f"
    "\x1b[?1l\x1b>"
    "\x1b[?9l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l"
    "\x1b[?2004l"
    "\x1b[?1004l"
    "\x1b[?5l"
    "\x1b[?69l"
    "\x1b[0 q"
    "\x1b]104\x1b\\"
    "\x1b[0m\x1b[?25h\x1b[?7h";

// The question "where is the cursor?" (DSR 6); the answer is "ESC [ row ; column R".
inline constexpr char CursorQuery[] = "\x1b[6n";

// Takes the first answer to CursorQuery out of `bytes` when it is there: true, with the cursor's
// 1-based column and row.
bool takeCursorReport(std::string& bytes, int& column, int& row);

}  // namespace frontend::modes
