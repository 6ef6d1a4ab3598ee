/*
 * Runs a child's terminal output through libvterm and mirrors the result into the BIOS text
 * memory, the BIOS cursor and the CRTC cursor-disable bit. write hands bytes to the terminal and
 * flushes its damage, which makes libvterm call damage, moveCursor and setProperty; these write
 * each changed cell as a code page 437 character and attribute byte, but only while shown_ is set.
 * load goes the other way: it replays the current text memory into the terminal as escape
 * sequences, with shown_ cleared so that the replay writes nothing back. bytesOfKeystroke drives
 * libvterm's keyboard encoder, whose output callback collects the bytes in keyBytes_.
 */
#include "pc/child_screen/console_screen.h"

#include <vterm.h>

#include <string>

#include "pc/bios/video.h"
#include "pc/child_screen/console_colours.h"
#include "pc/code_page/code_page.h"
#include "pc/vga/vga.h"
#include "platform/hardware/key_codes.h"
#include "platform/hardware/vga_registers.h"

namespace pc {

namespace {

// Default foreground and background both become TerminalDefault, and attributeOfTerminalColours
// picks light grey or black by the side it is passed as; an RGB colour is packed with 8-bit parts,
// so red 0x12, green 0x34 and blue 0x56 give TerminalRgb | 0x123456.
int colourOfCell(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return TerminalDefault;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return TerminalRgb | colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

}  // namespace

struct ConsoleScreen::Callbacks {
    static int damage(VTermRect rect, void* user) {
        auto* self = static_cast<ConsoleScreen*>(user);
        // While hidden, the terminal's own screen still changes but the text memory is left as it
        // is; returning 1 tells libvterm the damage was handled.
        if (!self->shown_) return 1;
        for (int row = rect.start_row; row < rect.end_row; ++row)
            for (int column = rect.start_col; column < rect.end_col; ++column) self->showCell(row, column);
        return 1;
    }
    static int moveCursor(VTermPos position, VTermPos, int, void* user) {
        auto* self = static_cast<ConsoleScreen*>(user);
        if (self->shown_) self->showCursor(position.row, position.col);
        return 1;
    }
    static int setProperty(VTermProp property, VTermValue* value, void* user) {
        auto* self = static_cast<ConsoleScreen*>(user);
        if (property == VTERM_PROP_CURSORVISIBLE) {
            self->cursorVisible_ = value->boolean;
            if (self->shown_) self->showCursorShape();
        }
        return 1;
    }
    // All that libvterm's keyboard functions emit lands here; bytesOfKeystroke clears keyBytes_
    // before it encodes a key and returns what has collected.
    static void output(const char* bytes, size_t length, void* user) {
        static_cast<ConsoleScreen*>(user)->keyBytes_.append(bytes, length);
    }
    // Slots follow VTermScreenCallbacks: damage, moverect, movecursor and settermprop, then bell,
    // resize and the two scrollback ones. With moverect null, scrolls reach damage as changed
    // cells.
    static constexpr VTermScreenCallbacks Screen = {damage,  nullptr, moveCursor, setProperty,
                                                    nullptr, nullptr, nullptr,    nullptr};
};

ConsoleScreen::ConsoleScreen(BiosVideo& bios, Vga& vga) : bios_(bios), vga_(vga), terminal_(vterm_new(Rows, Columns)) {
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    // A full-screen program's own screen (the alternate screen) gives the one before back.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // From here on the terminal's changes are the machine's (load takes the machine's first).
    vterm_screen_set_callbacks(screen_, &Callbacks::Screen, this);
    vterm_output_set_callback(terminal_, Callbacks::output, this);
}

ConsoleScreen::~ConsoleScreen() { vterm_free(terminal_); }

void ConsoleScreen::showCell(int row, int column) {
    VTermScreenCell cell{};
    if (!vterm_screen_get_cell(screen_, {row, column}, &cell)) return;
    const uint32_t c = cell.chars[0];
    // An empty cell (0) and the 0xFFFFFFFF placeholder libvterm puts after a wide character both
    // show as a space; a character with no code page 437 form shows as '?'.
    int character = c == 0 || c == 0xFFFFFFFFu ? ' ' : cp437OfUnicode(c);
    if (character < 0) character = '?';
    const uint8_t attribute = attributeOfTerminalColours(colourOfCell(cell.fg), colourOfCell(cell.bg), cell.attrs.bold,
                                                         cell.attrs.reverse, cell.attrs.blink);
    // Two bytes a cell, character then attribute: row 1, column 2 is at (80 + 2) * 2 = 164.
    uint8_t* at = bios_.textMemory() + (row * Columns + column) * 2;
    at[0] = static_cast<uint8_t>(character);
    at[1] = attribute;
}

void ConsoleScreen::showCursor(int row, int column) {
    // Clamped so that the BIOS is never given a position outside the 25 x 80 text screen.
    if (row >= Rows) row = Rows - 1;
    if (column >= Columns) column = Columns - 1;
    bios_.setCursorPosition(0, static_cast<uint8_t>(row), static_cast<uint8_t>(column));
}

void ConsoleScreen::showCursorShape() {
    // The cursor start register's disable bit, as a console driver hides the cursor.
    uint8_t& start = vga_.crtc.regs[CrtcCursorStart];
    start = static_cast<uint8_t>(cursorVisible_ ? start & ~CursorStartDisable : start | CursorStartDisable);
}

void ConsoleScreen::load() {
    const bool shown = shown_;
    shown_ = false;
    // Starts the replay from a blank terminal, with the cursor at home and default colours.
    vterm_screen_reset(screen_, 1);
    const uint8_t* text = bios_.textMemory();
    // With autowrap off, writing a row's 80th cell neither spills into the next row nor scrolls at
    // the bottom; each row is placed with its own cursor move anyway.
    std::string bytes = "\033[?7l";  // no wrap while the screen is written
    char utf8[4];
    int attribute = -1;
    for (int row = 0; row < Rows; ++row) {
        bytes += "\033[" + std::to_string(row + 1) + ";1H";
        for (int column = 0; column < Columns; ++column) {
            const uint8_t* cell = text + (row * Columns + column) * 2;
            // A colour sequence is sent only when the attribute changes; -1 forces one for the
            // first cell. Attribute 0x1E gives foreground 14 as palette index 11 and background 1
            // as index 4, so "\033[0;38;5;11;48;5;4m". The top bit becomes blink (";5") rather
            // than a bright background.
            if (cell[1] != attribute) {
                attribute = cell[1];
                bytes += "\033[0;38;5;" + std::to_string(terminalColourOfText(attribute & 0x0F)) + ";48;5;" +
                         std::to_string(terminalColourOfText(attribute >> 4 & 7)) + (attribute & 0x80 ? ";5m" : "m");
            }
            bytes.append(utf8, static_cast<size_t>(utf8OfCp437(cell[0], utf8)));
        }
    }
    // Resets the colours, turns wrap back on and moves the terminal's cursor to the BIOS cursor,
    // 1-based.
    bytes += "\033[0m\033[?7h\033[" + std::to_string(bios_.cursorRow() + 1) + ";" +
             std::to_string(bios_.cursorColumn() + 1) + "H";
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
    // Visibility is taken from the CRTC, not from the escape sequences replayed.
    cursorVisible_ = !vga_.crtc.cursorDisabled();
    // Restored only after the flush, so that the damage of the replay was dropped rather than
    // written back.
    shown_ = shown;
}

void ConsoleScreen::write(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    // Delivers any damage libvterm still holds, so the text memory is up to date when write
    // returns.
    vterm_screen_flush_damage(screen_);
}

std::string ConsoleScreen::bytesOfKeystroke(uint16_t keystroke) {
    keyBytes_.clear();
    const uint8_t character = keystroke & 0xFF;
    const uint8_t scan = keystroke >> 8;
    auto key = [this](VTermKey k, VTermModifier modifier = VTERM_MOD_NONE) { vterm_keyboard_key(terminal_, k, modifier); };
    // An extended key is known by its scan code alone; a scan code not listed here produces no
    // bytes and the empty string is returned.
    if (character == KeyExtended || character == KeyExtendedGrey) {
        switch (scan) {
        case ScanUp: key(VTERM_KEY_UP); break;
        case ScanDown: key(VTERM_KEY_DOWN); break;
        case ScanLeft: key(VTERM_KEY_LEFT); break;
        case ScanRight: key(VTERM_KEY_RIGHT); break;
        case ScanHome: key(VTERM_KEY_HOME); break;
        case ScanEnd: key(VTERM_KEY_END); break;
        case ScanPgUp: key(VTERM_KEY_PAGEUP); break;
        case ScanPgDn: key(VTERM_KEY_PAGEDOWN); break;
        case ScanIns: key(VTERM_KEY_INS); break;
        case ScanDel: key(VTERM_KEY_DEL); break;
        case ScanShiftTab: key(VTERM_KEY_TAB, VTERM_MOD_SHIFT); break;
        case ScanF11: key(VTermKey(VTERM_KEY_FUNCTION(11))); break;
        case ScanF12: key(VTermKey(VTERM_KEY_FUNCTION(12))); break;
        default:
            // Function keys are numbered from ScanF1: ScanF1 + 2 becomes function key 3.
            if (scan >= ScanF1 && scan <= ScanF10) key(VTermKey(VTERM_KEY_FUNCTION(scan - ScanF1 + 1)));
            break;
        }
        return keyBytes_;
    }
    switch (character) {
    case KeyEnter: key(VTERM_KEY_ENTER); break;
    case KeyTab: key(VTERM_KEY_TAB); break;
    case KeyBackspace: key(VTERM_KEY_BACKSPACE); break;
    case KeyEsc: key(VTERM_KEY_ESCAPE); break;
    default:
        // Ctrl and a letter are the control bytes themselves; the rest are their characters.
        if (character < 0x20 || character == KeyDelete) keyBytes_.push_back(static_cast<char>(character));
        else vterm_keyboard_unichar(terminal_, Cp437ToUnicode[character], VTERM_MOD_NONE);
        break;
    }
    return keyBytes_;
}

}  // namespace pc
