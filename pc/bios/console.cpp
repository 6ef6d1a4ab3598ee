// The console facility: text at the cursor inside the console's window, in its text colour.
#include "platform/console.h"

#include <string>

#include "pc/bios/console.h"
#include "pc/machine.h"

using pc::machine;

namespace {

constexpr uint8_t PowerOnTextAttr = 0x07;
constexpr size_t KeptConsoleText = 4096;

WindowRect window;
uint8_t textAttr = PowerOnTextAttr;
std::string sinceClear;

struct Cursor {
    int column;  // absolute, 0-based
    int row;
};

Cursor cursorInWindow() {
    pc::Machine& m = machine();
    Cursor c{m.cursorColumn(), m.cursorRow()};
    if (c.column < window.left || c.column > window.right || c.row < window.top || c.row > window.bottom)
        c = {window.left, window.top};
    return c;
}

void storeCell(int column, int row, uint8_t character, uint8_t attr) {
    pc::Machine& m = machine();
    const int offset = (row * m.columns() + column) * 2;
    if (offset < 0 || offset + 1 >= static_cast<int>(pc::Vga::TextWindowBytes)) return;
    m.textMemory()[offset] = character;
    m.textMemory()[offset + 1] = attr;
}

void scrollWindowUp() {
    pc::Machine& m = machine();
    uint8_t* text = m.textMemory();
    const int columns = m.columns();
    for (int row = window.top; row < window.bottom; ++row) {
        for (int column = window.left; column <= window.right; ++column) {
            const int to = (row * columns + column) * 2;
            const int from = to + columns * 2;
            text[to] = text[from];
            text[to + 1] = text[from + 1];
        }
    }
    for (int column = window.left; column <= window.right; ++column) storeCell(column, window.bottom, 0x20, textAttr);
}

void placeCursor(const Cursor& c) {
    machine().setCursorPosition(0, static_cast<uint8_t>(c.row), static_cast<uint8_t>(c.column));
}

}  // namespace

void pc::powerOnConsole() {
    window = WindowRect{};
    textAttr = PowerOnTextAttr;
    sinceClear.clear();
}

std::string_view pc::consoleTextSinceClear() { return sinceClear; }
void pc::forgetConsoleText() { sinceClear.clear(); }

WindowRect& consoleWindow() { return window; }
void consoleSetTextAttr(uint8_t attr) { textAttr = attr; }

void consoleClear() {
    for (int row = window.top; row <= window.bottom; ++row)
        for (int column = window.left; column <= window.right; ++column) storeCell(column, row, 0x20, textAttr);
    placeCursor({window.left, window.top});
    sinceClear.clear();
}

void consoleGotoXY(uint8_t x, uint8_t y) {
    const int column = window.left + x - 1;
    const int row = window.top + y - 1;
    if (x < 1 || y < 1 || column > window.right || row > window.bottom) return;
    placeCursor({column, row});
}

void consoleWrite(std::string_view bytes) {
    Cursor c = cursorInWindow();
    auto lineFeed = [&c] {
        if (c.row < window.bottom) ++c.row;
        else scrollWindowUp();
    };
    for (char ch : bytes) {
        const auto byte = static_cast<uint8_t>(ch);
        switch (byte) {
        case 0x0D: c.column = window.left; break;
        case 0x0A: lineFeed(); break;
        case 0x07: break;
        case 0x08:
            if (c.column > window.left) --c.column;
            break;
        default:
            storeCell(c.column, c.row, byte, textAttr);
            if (++c.column > window.right) {
                c.column = window.left;
                lineFeed();
            }
        }
    }
    placeCursor(c);
    sinceClear += bytes;
    if (sinceClear.size() > KeptConsoleText) sinceClear.erase(0, sinceClear.size() - KeptConsoleText);
    pc::Machine& m = machine();
    m.host().consoleOutput(m, bytes);
}

void consoleWriteLine(std::string_view bytes) {
    consoleWrite(bytes);
    consoleWrite("\r\n");
}

void consoleFlush() {
    pc::Machine& m = machine();
    m.host().consoleFlush(m);
}

void consoleDelay(uint16_t milliseconds) { machine().delay(milliseconds); }

bool consoleRetraceSync() {
    pc::Machine& m = machine();
    return m.adapter == pc::Adapter::Cga && m.videoMode() != 7;
}
