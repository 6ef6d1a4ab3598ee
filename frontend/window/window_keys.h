// SDL key events as BIOS keystrokes, as a terminal's keys are: the special keys by their key
// symbol, characters by the text they type (through code page 437).
#pragma once
#include <cstdint>

namespace frontend {

// The keystroke of a key press (SDL key symbol and modifier state), or 0 when the key types text
// instead (its SDL_TEXTINPUT event carries it) or means nothing to a PC.
uint16_t keystrokeOfSdlKey(int32_t symbol, uint16_t modifiers);
// Whether a key press breaks off the program (Ctrl-C or Ctrl-Break), as in a terminal: DOS hands
// that to the program's break handler instead of the keyboard buffer.
bool isBreakKey(int32_t symbol, uint16_t modifiers);
// Whether a key press switches the window between full screen and not (F11, Alt+Enter): the
// window's own keys, which the program never sees.
bool isFullScreenKey(int32_t symbol, uint16_t modifiers);
// The keystroke of one typed Unicode character, or 0 when code page 437 has no such character.
uint16_t keystrokeOfTypedCharacter(char32_t c);

}  // namespace frontend
