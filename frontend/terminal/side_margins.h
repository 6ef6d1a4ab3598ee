// Left and right margins (DECLRMM, DECSLRM): with them a terminal can scroll a block of columns
// and leave the cells beside it alone. Not every terminal has them (tmux has not), so the
// terminal is asked once (DECRQM for mode 69) and its answer is picked out of the keyboard
// bytes whenever it comes; a terminal that never answers is taken to have none.
#pragma once
#include <string>

namespace frontend {

enum class SideMargins : unsigned char { Unknown, Supported, Unsupported };

// The question: "is mode 69 (left and right margins) known to you?".
inline constexpr const char* SideMarginQuery = "\x1b[?69$p";

// Takes the answer "ESC [ ? 69 ; Ps $ y" out of `bytes` when it is there; true when it was.
// Ps 1 to 3 (set, reset, permanently set) mean the terminal has the margins; 0 (not known) and
// 4 (permanently reset) that it has not.
bool takeSideMarginAnswer(std::string& bytes, SideMargins& answer);

}  // namespace frontend
