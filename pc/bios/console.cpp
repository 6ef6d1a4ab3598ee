// The console facility: text at the cursor inside the console's window, in its text colour.
#include "pc/bios/console.h"


namespace pc {

// Resets the window to a default WindowRect, the text colour to light grey on black (07h) and the
// transcript, and sends all later output to `display`; nothing already in text memory is cleared.
void Console::power(HostDisplay& display) {
    display_ = &display;
    window_ = WindowRect{};
    textAttr_ = PowerOnTextAttr;
    transcript_.forget();
}

// Starts from the BIOS cursor; a cursor outside the window restarts at the window's top-left
// corner, e.g. column 5 with a window from column 10 gives (10, top).
Console::Cursor Console::cursorInWindow() const {
    Cursor c{video_.cursorColumn(), video_.cursorRow()};
    if (c.column < window_.left || c.column > window_.right || c.row < window_.top || c.row > window_.bottom)
        c = {window_.left, window_.top};
    return c;
}

void Console::storeCell(int column, int row, uint8_t character, uint8_t attr) {
    // Two bytes per cell, character then attribute: with 80 columns, row 2 column 3 lands at
    // (2*80+3)*2 = 326; a cell whose attribute byte would fall outside the text window is dropped.
    const int offset = (row * video_.columns() + column) * 2;
    if (offset < 0 || offset + 1 >= static_cast<int>(Vga::TextWindowBytes)) return;
    video_.textMemory()[offset] = character;
    video_.textMemory()[offset + 1] = attr;
}

void Console::scrollWindowUp() {
    uint8_t* text = video_.textMemory();
    const int columns = video_.columns();
    // Rows are copied top to bottom, each from the row below, so every source row is read before
    // it is overwritten; only the window's columns move.
    for (int row = window_.top; row < window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column) {
            const int to = (row * columns + column) * 2;
            const int from = to + columns * 2;
            text[to] = text[from];
            text[to + 1] = text[from + 1];
        }
    }
    for (int column = window_.left; column <= window_.right; ++column) storeCell(column, window_.bottom, 0x20, textAttr_);
}

void Console::placeCursor(const Cursor& c) {
    // Always page 0, whatever page is active.
    video_.setCursorPosition(0, static_cast<uint8_t>(c.row), static_cast<uint8_t>(c.column));
}

void Console::clear() {
    for (int row = window_.top; row <= window_.bottom; ++row)
        for (int column = window_.left; column <= window_.right; ++column) storeCell(column, row, 0x20, textAttr_);
    placeCursor({window_.left, window_.top});
    transcript_.forget();
}

// Coordinates are 1-based and relative to the window; anything outside it leaves the cursor where
// it was.
void Console::gotoXY(uint8_t x, uint8_t y) {
    const int column = window_.left + x - 1;
    const int row = window_.top + y - 1;
    if (x < 1 || y < 1 || column > window_.right || row > window_.bottom) return;
    placeCursor({column, row});
}

// Carriage return, line feed, bell and backspace move the cursor or do nothing and are never
// stored; any other byte is stored and wraps at the right edge, scrolling at the bottom.
void Console::write(std::string_view bytes) {
    Cursor c = cursorInWindow();
    auto lineFeed = [&] {
        if (c.row < window_.bottom) ++c.row;
        else scrollWindowUp();
    };
    for (char ch : bytes) {
        const auto byte = static_cast<uint8_t>(ch);
        switch (byte) {
        case 0x0D: c.column = window_.left; break;
        case 0x0A: lineFeed(); break;
        case 0x07: break;
        case 0x08:
            if (c.column > window_.left) --c.column;
            break;
        default:
            storeCell(c.column, c.row, byte, textAttr_);
            if (++c.column > window_.right) {
                c.column = window_.left;
                lineFeed();
            }
        }
    }
    // The cursor is placed once after all bytes, and the transcript and display get the raw bytes,
    // control characters included.
    placeCursor(c);
    transcript_.add(bytes);
    display_->consoleOutput(screen_, bytes);
}

void Console::flush() { display_->consoleFlush(screen_); }

}  // namespace pc
