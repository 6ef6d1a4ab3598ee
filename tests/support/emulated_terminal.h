// A real terminal emulator (libvterm) to feed the writer's bytes to, and what it then shows read
// back as picture cells: used by the tests of the writer's moves and by the terminal benchmark,
// which checks that every byte stream it counts shows the picture it was made for.
#pragma once
#include <vterm.h>

#include <string>

#include "frontend/common/cp437.h"
#include "frontend/terminal/cell_looks.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/terminal_picture.h"

class EmulatedTerminal {
public:
    EmulatedTerminal(int columns, int rows) : columns_(columns), rows_(rows), terminal_(vterm_new(rows, columns)) {
        vterm_set_utf8(terminal_, 1);
        screen_ = vterm_obtain_screen(terminal_);
        vterm_screen_reset(screen_, 1);
    }
    ~EmulatedTerminal() { vterm_free(terminal_); }
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(terminal_, bytes.data(), bytes.size()); }

    int cursorColumn() const {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &pos);
        return pos.col;
    }
    int cursorRow() const {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &pos);
        return pos.row;
    }

    // The cell at a terminal position as a picture cell: its glyph back in code page 437 (0x20
    // for anything else), its colours in the depth's terms (an index below 16 as the terminal's
    // 16, above as the 256), its blink.
    frontend::TerminalCell cellAt(int column, int row) const {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, {row, column}, &cell);
        frontend::TerminalCell out{0x20, colourOf(cell.fg), colourOf(cell.bg), cell.attrs.blink != 0};
        const char32_t glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        for (int c = 0; c < 256; ++c)
            if (frontend::Cp437ToUnicode[c] == glyph) {
                out.character = static_cast<uint8_t>(c);
                break;
            }
        return out;
    }
    bool isDefault(int column, int row) const {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, {row, column}, &cell);
        return cell.chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
    }

    // The first cell of the picture (at an origin in the terminal) that does not look as the
    // picture has it, as "column,row", or "" when all do; the cursor as the picture has it too.
    std::string firstDifference(const frontend::TerminalPicture& picture, int originColumn, int originRow) const {
        for (int row = 0; row < pc::ScreenRows; ++row)
            for (int column = 0; column < pc::ScreenColumns; ++column)
                if (!frontend::sameLook(cellAt(originColumn + column, originRow + row), picture.cells[row][column]))
                    return std::to_string(column) + "," + std::to_string(row);
        if (picture.cursorShown &&
            (cursorColumn() != originColumn + picture.cursorColumn || cursorRow() != originRow + picture.cursorRow))
            return "cursor";
        return "";
    }

    // The columns a tab goes to from the start of the cursor's row, one after the other, until
    // the last column.
    std::string tabStops() {
        std::string stops;
        feed("\r");
        while (cursorColumn() < columns_ - 1) {
            feed("\t");
            stops += std::to_string(cursorColumn()) + " ";
        }
        return stops;
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    static frontend::Rgb8 colourOf(const VTermColor& colour) {
        if (VTERM_COLOR_IS_RGB(&colour)) return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
        const uint8_t index = colour.indexed.idx;
        return frontend::rgbOfIndexedColour(index, index < 16 ? frontend::ColourDepth::Ansi16 : frontend::ColourDepth::Indexed256);
    }

    int columns_, rows_;
    VTerm* terminal_;
    VTermScreen* screen_ = nullptr;
};
