/*
 * Turns SDL key presses and typed Unicode characters into 16-bit BIOS keystrokes, with the scan
 * code in the high byte and the character in the low byte. Special keys are mapped by symbol, and
 * text is mapped through code page 437.
 */
#include "frontend/window/window_keys.h"

#include <SDL.h>

#include "frontend/common/cp437.h"
#include "frontend/common/keys.h"

namespace frontend {

uint16_t keystrokeOfSdlKey(int32_t symbol, uint16_t modifiers) {
    const bool shift = modifiers & KMOD_SHIFT;
    const bool ctrl = modifiers & KMOD_CTRL;
    switch (symbol) {
    // Keypad digits give arrows only while Num Lock is off. With Num Lock on they give 0, so the
    // digit comes as text instead.
    case SDLK_UP: case SDLK_KP_8: return symbol == SDLK_KP_8 && (modifiers & KMOD_NUM) ? 0 : key::Up;
    case SDLK_DOWN: case SDLK_KP_2: return symbol == SDLK_KP_2 && (modifiers & KMOD_NUM) ? 0 : key::Down;
    case SDLK_LEFT: case SDLK_KP_4: return symbol == SDLK_KP_4 && (modifiers & KMOD_NUM) ? 0 : key::Left;
    case SDLK_RIGHT: case SDLK_KP_6: return symbol == SDLK_KP_6 && (modifiers & KMOD_NUM) ? 0 : key::Right;
    case SDLK_HOME: return key::Home;
    case SDLK_END: return key::End;
    case SDLK_PAGEUP: return key::PgUp;
    case SDLK_PAGEDOWN: return key::PgDn;
    case SDLK_INSERT: return key::Ins;
    case SDLK_DELETE: return key::Del;
    case SDLK_RETURN: case SDLK_KP_ENTER: return key::Enter;
    case SDLK_ESCAPE: return key::Esc;
    case SDLK_TAB: return shift ? key::ShiftTab : key::Tab;
    case SDLK_BACKSPACE: return key::Backspace;
    default: break;
    }
    // This relies on SDL's F1 to F10 symbols being consecutive: each step adds 0x100, one scan
    // code up (F3 is key::F1 + 0x200).
    if (symbol >= SDLK_F1 && symbol <= SDLK_F10) return static_cast<uint16_t>(key::F1 + (symbol - SDLK_F1) * 0x100);
    // Ctrl with a letter gives the control character, with the letter's scan code.
    if (ctrl && symbol >= SDLK_a && symbol <= SDLK_z) {
        const uint16_t letter = keystrokeOfCharacter(static_cast<uint8_t>(symbol));
        // The low byte becomes the control code, 'a' to 1 and 'z' to 26, while the letter's own
        // scan code stays: Ctrl+A is the A key's scan code with character 1.
        return static_cast<uint16_t>((letter & 0xFF00) | (symbol - SDLK_a + 1));
    }
    return 0;
}

bool isBreakKey(int32_t symbol, uint16_t modifiers) {
    // Ctrl must be held: Pause or C alone is not a break.
    return (modifiers & KMOD_CTRL) && (symbol == SDLK_c || symbol == SDLK_PAUSE || symbol == SDLK_CANCEL);
}

bool isFullScreenKey(int32_t symbol, uint16_t modifiers) {
    return symbol == SDLK_F11 || ((modifiers & KMOD_ALT) && (symbol == SDLK_RETURN || symbol == SDLK_KP_ENTER));
}

uint16_t keystrokeOfTypedCharacter(char32_t c) {
    const int byte = cp437OfUnicode(c);
    // A result of zero or less gives no keystroke.
    if (byte <= 0) return 0;
    const uint16_t keystroke = keystrokeOfCharacter(static_cast<uint8_t>(byte));
    // A character that no key of a US keyboard gives comes as the BIOS gives Alt+keypad entries:
    // the character with scan code 0.
    return keystroke ? keystroke : static_cast<uint16_t>(byte);
}

}  // namespace frontend
