#include "frontend/terminal/cell_writer.h"

#include "frontend/cp437.h"

namespace frontend {

void appendGlyph(std::string& out, uint8_t character) {
    char utf8[4];
    out.append(utf8, static_cast<size_t>(utf8OfCp437(character, utf8)));
}

void appendCursorMove(std::string& out, int column, int row) {
    out += "\x1b[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(column + 1);
    out += 'H';
}

void CellWriter::setOrigin(int column, int row) {
    if (column == originColumn_ && row == originRow_) return;
    originColumn_ = column;
    originRow_ = row;
    forget();
}

void CellWriter::setTerminalWidth(int columns, bool sideMargins) {
    terminalColumns_ = columns;
    sideMargins_ = sideMargins;
}

void CellWriter::forget() {
    shownKnown_ = false;
    for (bool& known : rowKnown_) known = false;
    coloursKnown_ = false;
    cursorColumn_ = cursorRow_ = -1;
    cursorVisible_ = -1;
}

void CellWriter::moveTo(int column, int row, std::string& out) {
    if (column == cursorColumn_ && row == cursorRow_) return;
    if (row == cursorRow_ && cursorColumn_ >= 0 && column > cursorColumn_) {
        // Forward on the same row: shorter than a full position.
        const int distance = column - cursorColumn_;
        out += "\x1b[";
        if (distance > 1) out += std::to_string(distance);
        out += 'C';
    } else {
        appendCursorMove(out, originColumn_ + column, originRow_ + row);
    }
    cursorColumn_ = column;
    cursorRow_ = row;
}

void appendCellColours(std::string& out, const TerminalCell& cell, const TerminalCell* known, ColourDepth depth) {
    const bool blinkChanges = !known || cell.blink != known->blink;
    const bool foregroundChanges = !known || !(cell.foreground == known->foreground);
    const bool backgroundChanges = !known || !(cell.background == known->background);
    if (!blinkChanges && !foregroundChanges && !backgroundChanges) return;
    out += "\x1b[";
    bool first = true;
    auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    if (!known) {
        // From a known start: nothing bold, underlined or reversed left over.
        out += '0';
        first = false;
    }
    if (blinkChanges && (cell.blink || known)) {
        separate();
        out += cell.blink ? "5" : "25";
    }
    if (foregroundChanges) {
        separate();
        appendColourParameters(out, false, cell.foreground, depth);
    }
    if (backgroundChanges) {
        separate();
        appendColourParameters(out, true, cell.background, depth);
    }
    out += 'm';
}

void CellWriter::setColours(const TerminalCell& cell, std::string& out) {
    appendCellColours(out, cell, coloursKnown_ ? &colours_ : nullptr, depth_);
    coloursKnown_ = true;
    colours_ = cell;
}

namespace {

bool sameRow(const TerminalPicture& a, int rowA, const TerminalPicture& b, int rowB) {
    for (int column = 0; column < pc::ScreenColumns; ++column)
        if (!(a.cells[rowA][column] == b.cells[rowB][column])) return false;
    return true;
}

}  // namespace

void CellWriter::scrollToMatch(const TerminalPicture& picture, std::string& out) {
    const bool fullWidth = originColumn_ == 0 && terminalColumns_ == pc::ScreenColumns;
    if (!fullWidth && !sideMargins_) return;
    // The region is the whole screen or all rows above the last (the viewer's status row); the
    // move is the one that leaves the most rows in place, and only a gain of 3 rows or more is
    // worth the sequences.
    int bestGain = 2, bestShift = 0, bestBottom = 0;
    // A move gains at most the rows that changed: with fewer than 3 there is nothing to look for.
    int changed = 0;
    for (int row = 0; row < pc::ScreenRows && changed <= bestGain; ++row)
        changed += !rowKnown_[row] || !sameRow(picture, row, shown_, row);
    if (changed <= bestGain) return;
    for (int bottom : {pc::ScreenRows, pc::ScreenRows - 1}) {
        int unmoved = 0;
        for (int row = 0; row < bottom; ++row) unmoved += rowKnown_[row] && sameRow(picture, row, shown_, row);
        for (int shift = -(bottom - 1); shift < bottom; ++shift) {
            if (shift == 0) continue;
            int kept = 0;
            for (int row = 0; row < bottom; ++row) {
                const int from = row + shift;  // shift > 0: the content moved up
                if (from >= 0 && from < bottom && rowKnown_[from] && sameRow(picture, row, shown_, from)) ++kept;
            }
            if (kept - unmoved > bestGain) bestGain = kept - unmoved, bestShift = shift, bestBottom = bottom;
        }
    }
    if (bestShift == 0) return;
    // Side margins need their mode on; turning it off again also drops the margins.
    if (!fullWidth) out += "\x1b[?69h";
    out += "\x1b[";
    out += std::to_string(originRow_ + 1);
    out += ';';
    out += std::to_string(originRow_ + bestBottom);
    out += 'r';
    if (!fullWidth) {
        out += "\x1b[";
        out += std::to_string(originColumn_ + 1);
        out += ';';
        out += std::to_string(originColumn_ + pc::ScreenColumns);
        out += 's';
    }
    const int n = bestShift > 0 ? bestShift : -bestShift;
    out += "\x1b[";
    if (n > 1) out += std::to_string(n);
    out += bestShift > 0 ? 'S' : 'T';
    if (!fullWidth) out += "\x1b[?69l";
    // Resetting the region puts the cursor home: its place is not known any more.
    out += "\x1b[r";
    cursorColumn_ = cursorRow_ = -1;
    TerminalPicture moved = shown_;
    bool movedKnown[pc::ScreenRows];
    for (int row = 0; row < pc::ScreenRows; ++row) movedKnown[row] = rowKnown_[row];
    for (int row = 0; row < bestBottom; ++row) {
        const int from = row + bestShift;
        const bool inside = from >= 0 && from < bestBottom;
        if (inside) for (int column = 0; column < pc::ScreenColumns; ++column) moved.cells[row][column] = shown_.cells[from][column];
        // A row scrolled in is blank in whatever colours the terminal chooses: written anew.
        movedKnown[row] = inside && rowKnown_[from];
    }
    shown_ = moved;
    for (int row = 0; row < pc::ScreenRows; ++row) rowKnown_[row] = movedKnown[row];
}

void CellWriter::render(const TerminalPicture& picture, std::string& out) {
    if (shownKnown_) scrollToMatch(picture, out);
    for (int row = 0; row < pc::ScreenRows; ++row) {
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const TerminalCell& cell = picture.cells[row][column];
            if (shownKnown_ && rowKnown_[row] && cell == shown_.cells[row][column]) continue;
            moveTo(column, row, out);
            setColours(cell, out);
            appendGlyph(out, cell.character);
            shown_.cells[row][column] = cell;
            // With autowrap off the cursor stays on the last column; say "not known" there.
            if (column + 1 < pc::ScreenColumns) cursorColumn_ = column + 1;
            else cursorColumn_ = cursorRow_ = -1;
        }
    }
    shownKnown_ = true;
    for (bool& known : rowKnown_) known = true;
    if (picture.cursorShown) {
        moveTo(picture.cursorColumn, picture.cursorRow, out);
        if (cursorVisible_ != 1) out += "\x1b[?25h";
        cursorVisible_ = 1;
    } else if (cursorVisible_ != 0) {
        out += "\x1b[?25l";
        cursorVisible_ = 0;
    }
}

}  // namespace frontend
