#include "frontend/terminal/cell_writer.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

#include "frontend/terminal/tab_stops.h"

namespace frontend {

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

void CellWriter::setShownRows(int rows) {
    if (rows == shownRows_) return;
    shownRows_ = rows;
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
    // Someone else may have written the terminal: its stops are set again too.
    tabStopsSet_ = false;
}

void CellWriter::giveBackTabStops(std::string& out) {
    if (!tabStopsChanged_) return;
    tabs::appendStandardStops(out, terminalColumns_);
    tabStopsChanged_ = tabStopsSet_ = false;
    cursorColumn_ = -1;
}

namespace {

size_t digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// "ESC [ n X", with n left out when it is 1.
size_t sequenceBytes(int n) { return n == 1 ? 3 : 3 + digits(n); }

void appendSequence(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n > 1) out += std::to_string(n);
    out += final;
}

size_t verticalBytes(int down) { return down == 0 ? 0 : down > 0 && down <= 3 ? static_cast<size_t>(down) : sequenceBytes(down < 0 ? -down : down); }

size_t columnStepBytes(int distance) { return distance == 0 ? 0 : sequenceBytes(distance < 0 ? -distance : distance); }

}  // namespace

inline size_t CellWriter::stepBytes(int distance) const {
    if (distance >= 0) return columnStepBytes(distance);
    // Backspaces: one byte a column.
    return shortMoves_ ? std::min(static_cast<size_t>(-distance), columnStepBytes(distance)) : columnStepBytes(distance);
}

inline CellWriter::RowMove CellWriter::planAlongRow(int from, int to) const {
    RowMove best{stepBytes(to - from), 0};
    if (!tabStopsSet_) return best;
    // Tabs to one of the next stops, then on or back from there: further stops only lead
    // further away once one lies at or past the column.
    int at = from;
    for (int tabs = 1; tabs <= 4; ++tabs) {
        at = tabs::nextStop(at, originColumn_);
        if (at < 0) break;
        const size_t bytes = static_cast<size_t>(tabs) + stepBytes(to - at);
        if (bytes < best.bytes) best = {bytes, tabs};
        if (at >= to) break;
    }
    return best;
}

void CellWriter::moveAlongRow(int from, int to, std::string& out) {
    const RowMove move = planAlongRow(from, to);
    int at = from;
    for (int i = 0; i < move.tabs; ++i) {
        out += '\t';
        at = tabs::nextStop(at, originColumn_);
    }
    if (to > at) appendSequence(out, to - at, 'C');
    else if (to < at && shortMoves_ && static_cast<size_t>(at - to) <= columnStepBytes(at - to)) out.append(static_cast<size_t>(at - to), '\b');
    else if (to < at) appendSequence(out, at - to, 'D');
}

// CUP; among the short moves in its shortest form, a row or column of 1 left out ("ESC [ H",
// "ESC [ 5 H", "ESC [ ; 9 H").
size_t CellWriter::absoluteBytes(int column, int row) const {
    if (!shortMoves_) return 4 + digits(row + 1) + digits(column + 1);
    return 3 + (row > 0 ? digits(row + 1) : 0) + (column > 0 ? 1 + digits(column + 1) : 0);
}

void CellWriter::appendAbsolute(std::string& out, int column, int row) const {
    if (!shortMoves_) return appendCursorMove(out, column, row);
    out += "\x1b[";
    if (row > 0) out += std::to_string(row + 1);
    if (column > 0) {
        out += ';';
        out += std::to_string(column + 1);
    }
    out += 'H';
}

// The cheapest move from the cursor to a cell (picture coordinates).
CellWriter::Move CellWriter::planMove(int column, int row) const {
    if (column == cursorColumn_ && row == cursorRow_) return {};
    Move best{Route::Absolute, absoluteBytes(originColumn_ + column, originRow_ + row)};
    if (cursorRow_ < 0) return best;
    const size_t vertical = verticalBytes(row - cursorRow_);
    if (cursorColumn_ >= 0) {
        const size_t along = vertical + planAlongRow(cursorColumn_, column).bytes;
        if (along < best.bytes) best = {Route::Along, along};
    }
    const size_t fromStart = vertical + 1 + planAlongRow(-originColumn_, column).bytes;
    if (fromStart < best.bytes) best = {Route::FromStart, fromStart};
    if (shortMoves_ && columnMove_) {
        const size_t toColumn = vertical + sequenceBytes(originColumn_ + column + 1);
        if (toColumn < best.bytes) best = {Route::ToColumn, toColumn};
    }
    return best;
}

void CellWriter::moveTo(int column, int row, std::string& out) {
    const Move move = planMove(column, row);
    if (move.route == Route::Absolute) {
        appendAbsolute(out, originColumn_ + column, originRow_ + row);
    } else if (move.route != Route::Stay) {
        const int down = row - cursorRow_;
        if (down > 0 && down <= 3) out.append(static_cast<size_t>(down), '\n');
        else if (down > 0) appendSequence(out, down, 'B');
        else if (down < 0) appendSequence(out, -down, 'A');
        if (move.route == Route::ToColumn) {
            appendSequence(out, originColumn_ + column + 1, 'G');
            cursorColumn_ = column;
            cursorRow_ = row;
            return;
        }
        if (move.route == Route::FromStart) out += '\r';
        moveAlongRow(move.route == Route::Along ? cursorColumn_ : -originColumn_, column, out);
    }
    cursorColumn_ = column;
    cursorRow_ = row;
}

template <class Out>
void appendCellColours(Out& out, const TerminalCell& cell, const TerminalCell* known, ColourDepth depth) {
    // With 8 colours a bright one in front is its dark one in bold; bold is ended by a reset (the
    // oldest terminals know no SGR 22), from which everything is set again.
    const bool bold = depth == ColourDepth::Ansi8 && ansiIndexOf(cell.foreground) >= 8;
    if (depth == ColourDepth::Ansi8 && known && !bold && ansiIndexOf(known->foreground) >= 8) known = nullptr;
    const bool boldKnown = depth == ColourDepth::Ansi8 && known && ansiIndexOf(known->foreground) >= 8;
    const bool blinkChanges = !known || cell.blink != known->blink;
    const bool foregroundChanges = !known || !(cell.foreground == known->foreground);
    const bool backgroundChanges = !known || !(cell.background == known->background);
    if (!blinkChanges && !foregroundChanges && !backgroundChanges) return;
    if (depth == ColourDepth::Mono) {
        // Only the terminal's own colours, in reverse video for black on white; set whole from a
        // reset each time (the oldest terminals have no SGR 25 or 27).
        out += "\x1b[0";
        if (cell.background.r != 0) out += ";7";
        if (cell.blink) out += ";5";
        out += 'm';
        return;
    }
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
    if (bold && !boldKnown) {
        separate();
        out += '1';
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

template void appendCellColours(std::string&, const TerminalCell&, const TerminalCell*, ColourDepth);

size_t cellColoursBytes(const TerminalCell& cell, const TerminalCell* known, ColourDepth depth) {
    ByteCount count;
    appendCellColours(count, cell, known, depth);
    return count.bytes;
}

void CellWriter::setColours(const TerminalCell& cell, std::string& out) {
    appendCellColours(out, cell, coloursKnown_ ? &colours_ : nullptr, depth_);
    coloursKnown_ = true;
    colours_ = cell;
}

namespace {

// Rows are compared cell for cell as the picture has them (what the terminal shows is kept as the
// picture's cells, see write): a row drawn again in other look-alike forms is not taken as moved.
bool sameRow(const TerminalPicture& a, int rowA, const TerminalPicture& b, int rowB) {
    static_assert(sizeof(TerminalCell) == 8, "cells compare as bytes");
    return std::memcmp(a.cells[rowA], b.cells[rowB], sizeof a.cells[rowA]) == 0;
}

}  // namespace

void CellWriter::scrollToMatch(const TerminalPicture& picture, std::string& out) {
    const bool fullWidth = originColumn_ == 0 && terminalColumns_ == pc::ScreenColumns;
    if (!scrollMoves_ || (!fullWidth && !sideMargins_)) return;
    // The region is the whole screen or all rows above the last (the viewer's status row); the
    // move is the one that leaves the most rows in place, and only a gain of 3 rows or more is
    // worth the sequences.
    int bestGain = 2, bestShift = 0, bestBottom = 0;
    // A move gains at most the rows that changed: with fewer than 3 there is nothing to look for.
    int changed = 0;
    for (int row = 0; row < shownRows_ && changed <= bestGain; ++row)
        changed += !rowKnown_[row] || !sameRow(picture, row, shown_, row);
    if (changed <= bestGain) return;
    for (int bottom : {shownRows_, shownRows_ - 1}) {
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

void CellWriter::setPen(const Pen& pen, std::string& out) {
    const TerminalCell cell{0x20, pen.foreground, pen.background, pen.blink};
    setColours(cell, out);
}

namespace {

// Colours are numbered with pens (KeyNumbers): their keys are told apart by this bit, and the
// colours of full blocks (written as foreground) from those of blanks (as background) by the next.
constexpr uint64_t ColourTag = uint64_t{1} << 62;
constexpr uint64_t BlockTag = uint64_t{1} << 61;
uint64_t colourNumberKey(const CellLook& look) { return look.colour | ColourTag | (look.block ? BlockTag : 0); }

}  // namespace

CellWriter::Pass CellWriter::choosePen(const Scene& scene) {
    // The pens that can write some of the cells still to write, each with the number it can, and
    // the colours of the cells showing one colour, each in the order of its first cell still to
    // write (of a cell's two pens, its own first).
    std::vector<int>& cells = cells_;
    std::vector<int>& runs = runs_;
    // The pen and colour numbers in the order their first cells come (the order in the upper 16
    // bits while they are sorted).
    std::vector<uint32_t>& pensSeen = scene.room.pensSeen;
    std::vector<uint32_t>& coloursSeen = scene.room.coloursSeen;
    pensSeen.clear();
    coloursSeen.clear();
    for (uint32_t number = 0; number < scene.numbers.size(); ++number) {
        if (cells[number] == 0) continue;
        uint32_t& first = firstLeft_[number];
        while (!todoAt(listCells_[first])) ++first;
        const uint16_t index = listCells_[first];
        const bool colour = (scene.numbers.keyOf(number) & ColourTag) != 0;
        const uint32_t order = index * 2u + (!colour && scene.looks[index].penNumbers[0] != number);
        (colour ? coloursSeen : pensSeen).push_back(number | order << 16);
    }
    std::sort(pensSeen.begin(), pensSeen.end(), [](uint32_t a, uint32_t b) { return a >> 16 < b >> 16; });
    std::sort(coloursSeen.begin(), coloursSeen.end(), [](uint32_t a, uint32_t b) { return a >> 16 < b >> 16; });
    for (uint32_t& number : pensSeen) number &= 0xFFFF;
    for (uint32_t& number : coloursSeen) number &= 0xFFFF;
    // The candidates: those pens; the pen the terminal has; for cells of one colour that colour
    // as background under it. Of them, the pen that writes the most cells; of equals, the one
    // whose cells lie in more runs (its pass, while the cells between are still to write, can
    // pass over them with blanks rather than moves), then the one that writes more of its cells
    // of one colour as blanks (1 byte) than as full blocks (3), then the one cheapest to change to.
    PenKey best = keyOf(Pen{});
    int bestCells = -1, bestRuns = 0, bestBlocks = 0;
    size_t bestCost = 0;
    auto consider = [&](PenKey pen, int penCells, int penRuns) {
        int blocks = 0;
        for (const uint32_t number : coloursSeen) {
            const uint64_t colourKey = scene.numbers.keyOf(number);
            const auto colour = static_cast<uint32_t>(colourKey & 0xFFFFFF);
            if (!(colourKey & BlockTag) && colour == backgroundKeyOf(pen)) penCells += cells[number];
            else if ((colourKey & BlockTag) && colour == foregroundKeyOf(pen) && !blinksOf(pen)) penCells += cells[number], blocks += cells[number];
        }
        if (penCells != bestCells ? penCells < bestCells : penRuns != bestRuns ? penRuns < bestRuns : blocks != bestBlocks && blocks > bestBlocks)
            return;
        const Pen asPen = penOfKey(pen);
        const size_t cost = cellColoursBytes({0x20, asPen.foreground, asPen.background, asPen.blink}, coloursKnown_ ? &colours_ : nullptr, depth_);
        if (penCells != bestCells || penRuns != bestRuns || blocks != bestBlocks || cost < bestCost)
            best = pen, bestCells = penCells, bestRuns = penRuns, bestBlocks = blocks, bestCost = cost;
    };
    // A pen not among those counted writes no cell but those of one colour.
    auto considerAny = [&](PenKey pen) {
        const int number = scene.numbers.find(pen);
        if (number < 0) consider(pen, 0, 0);
        else consider(pen, cells[static_cast<size_t>(number)], runs[static_cast<size_t>(number)]);
    };
    for (const uint32_t number : pensSeen) consider(scene.numbers.keyOf(number), cells[number], runs[number]);
    const PenKey current = keyOf(coloursKnown_ ? penOf(colours_) : Pen{});
    if (coloursKnown_) considerAny(current);
    for (const uint32_t number : coloursSeen) {
        const uint64_t colourKey = scene.numbers.keyOf(number);
        const uint64_t colour = colourKey & 0xFFFFFF;
        considerAny((colourKey & BlockTag) ? colour | PenKey{backgroundKeyOf(current)} << 24 : foregroundKeyOf(current) | colour << 24);
    }
    return {penOfKey(best), bestCells, bestRuns};
}

int CellWriter::fillFor(const TerminalPicture& picture, int column, int row, const Pen& pen) const {
    return todo_[row][column] ? 0x20 : characterFor(picture.cells[row][column], pen, rules_);
}

bool CellWriter::leftToNeighbour(const Scene& scene, int row, int column, PenKey pen) const {
    const CellLook& look = scene.looks[row * pc::ScreenColumns + column];
    if (!look.single) return false;
    for (const int next : {column - 1, column + 1}) {
        if (next < 0 || next >= pc::ScreenColumns || !todo_[row][next]) continue;
        const CellLook& neighbour = scene.looks[row * pc::ScreenColumns + next];
        if (characterFor(neighbour, pen) >= 0) continue;
        for (int i = 0; i < neighbour.count; ++i)
            if (characterFor(look, neighbour.pens[i]) >= 0) return true;
    }
    return false;
}

void CellWriter::markWritten(const Scene& scene, int index) {
    const int row = index / pc::ScreenColumns, column = index % pc::ScreenColumns;
    const CellLook& look = scene.looks[index];
    const bool leftToWrite = column > 0 && todo_[row][column - 1];
    for (int i = 0; i < look.count; ++i) {
        --cells_[look.penNumbers[i]];
        runs_[look.penNumbers[i]] -= !look.leftShares[i] || !leftToWrite;
    }
    if (look.single) --cells_[look.colourNumber];
    todo_[row][column] = false;
    // The right neighbour's cells start a run now for the pens they shared with this one.
    if (column + 1 < pc::ScreenColumns && todo_[row][column + 1]) {
        const CellLook& right = scene.looks[index + 1];
        for (int i = 0; i < right.count; ++i) runs_[right.penNumbers[i]] += right.leftShares[i];
    }
}

int CellWriter::paintWith(const Pen& pen, const Scene& scene, std::string& out) {
    const TerminalPicture& picture = scene.picture;
    const PenKey key = keyOf(pen);
    // The cells the pen can write: those with it as one of their pens, those of one colour that
    // is its background or (not blinking) its foreground; each kind from the list of its number,
    // all in order.
    // A list is walked from its first cell still to write, and keeps only the cells still to
    // write after the pass.
    struct Walk {
        uint32_t number, read, end, kept;
    };
    Walk walks[3];
    int lists = 0;
    auto walk = [&](int number) {
        const auto n = static_cast<uint32_t>(number);
        if (number >= 0 && cells_[n] > 0) walks[lists++] = {n, firstLeft_[n], listEnd_[n], firstLeft_[n]};
    };
    walk(scene.numbers.find(key));
    walk(scene.numbers.find(backgroundKeyOf(key) | ColourTag));
    if (!pen.blink) walk(scene.numbers.find(foregroundKeyOf(key) | ColourTag | BlockTag));
    int painted = 0;
    Walk* last = nullptr;  // the walk of the cell before
    for (;;) {
        if (last && todoAt(listCells_[last->read - 1])) listCells_[last->kept++] = listCells_[last->read - 1];
        Walk* next = nullptr;
        for (int w = 0; w < lists; ++w)
            if (walks[w].read != walks[w].end && (!next || listCells_[walks[w].read] < listCells_[next->read])) next = &walks[w];
        if (!next) break;
        last = next;
        const uint16_t index = listCells_[next->read++];
        const int row = index / pc::ScreenColumns, column = index % pc::ScreenColumns;
        if (!todo_[row][column]) continue;
        const int character = characterFor(scene.looks[index], key);
        if ((row != cursorRow_ || column != cursorColumn_) && leftToNeighbour(scene, row, column, key)) continue;
        // The cells between the cursor and this one on its row are written over when that is
        // cheaper than stepping over them: those already right with what this pen shows of
        // them, those a later pass writes with a blank in the meantime.
        if (row == cursorRow_ && cursorColumn_ >= 0 && column > cursorColumn_) {
            size_t fill = 0;
            bool fits = true;
            for (int gap = cursorColumn_; gap < column && fits; ++gap) {
                const int c = todo_[row][gap] ? 0x20 : characterFor(picture.cells[row][gap], pen, rules_);
                fits = c >= 0;
                if (fits) fill += glyphBytes(static_cast<uint8_t>(c));
            }
            if (fits && fill <= planMove(column, row).bytes)
                for (int gap = cursorColumn_; gap < column; ++gap) {
                    // A cell left to a neighbour's pass that this pen writes is written after all.
                    const int gapIndex = row * pc::ScreenColumns + gap;
                    const int right = todo_[row][gap] ? characterFor(scene.looks[gapIndex], key) : -1;
                    write(gap, row, right >= 0 ? right : fillFor(picture, gap, row, pen), pen, picture, todo_[row][gap] && right < 0, out);
                    if (right >= 0) markWritten(scene, gapIndex), ++painted;
                }
        }
        moveTo(column, row, out);
        write(column, row, character, pen, picture, false, out);
        markWritten(scene, index);
        ++painted;
    }
    for (int w = 0; w < lists; ++w) listEnd_[walks[w].number] = walks[w].kept;
    return painted;
}

void CellWriter::write(int column, int row, int character, const Pen& pen, const TerminalPicture& picture, bool stopGap,
                       std::string& out) {
    appendGlyph(out, static_cast<uint8_t>(character));
    // A cell written as it is to be shown is kept as the picture has it (it looks the same), so
    // that the next picture compares with it byte for byte; a blank put in a cell that a later
    // pass writes is kept as what it is.
    shown_.cells[row][column] = stopGap ? TerminalCell{static_cast<uint8_t>(character), pen.foreground, pen.background, pen.blink}
                                        : picture.cells[row][column];
    // With autowrap off the cursor stays on the last column; its column is then not known.
    cursorColumn_ = column + 1 < pc::ScreenColumns ? column + 1 : -1;
}

namespace {

// Whether one pen can write both cells.
bool shareAPen(const CellLook& a, const CellLook& b) {
    if (a.single) {
        // Two blanks or two full blocks: of one colour; a blank and a full block: one as
        // background, one as foreground.
        if (b.single) return a.block != b.block || a.colour == b.colour;
        for (int i = 0; i < b.count; ++i)
            if (characterFor(a, b.pens[i]) >= 0) return true;
        return false;
    }
    for (int i = 0; i < a.count; ++i)
        if (characterFor(b, a.pens[i]) >= 0) return true;
    return false;
}

}  // namespace

bool CellWriter::tabStopsPay(const Scene& scene, const std::vector<uint16_t>& cells) const {
    int boundaries = 0;
    for (const uint16_t index : cells) {
        const int row = index / pc::ScreenColumns, column = index % pc::ScreenColumns;
        if (column == 0 || !todo_[row][column - 1]) continue;
        if (!shareAPen(scene.looks[index - 1], scene.looks[index]) && ++boundaries >= TabStopsPayFrom) return true;
    }
    return false;
}

bool CellWriter::writesAny(PenKey pen, const Scene& scene) const {
    auto any = [&](uint64_t key) {
        const int number = scene.numbers.find(key);
        return number >= 0 && cells_[static_cast<size_t>(number)] > 0;
    };
    return any(pen) || any(backgroundKeyOf(pen) | ColourTag) || (!blinksOf(pen) && any(foregroundKeyOf(pen) | ColourTag | BlockTag));
}

void CellWriter::paint(const Scene& scene, int remaining, const std::vector<Pen>& order, std::vector<Pass>& passes,
                       std::string& out) {
    // Colour by colour: each pen once, for all the cells it can write; first the pens of `order`.
    for (const Pen& pen : order) {
        if (remaining == 0) break;
        if (!writesAny(keyOf(pen), scene)) continue;
        setPen(pen, out);
        const int painted = paintWith(pen, scene, out);
        passes.push_back({pen, painted, painted});
        remaining -= painted;
    }
    while (remaining > 0) {
        const Pass pass = choosePen(scene);
        setPen(pass.pen, out);
        const int painted = paintWith(pass.pen, scene, out);
        if (painted == 0) break;  // cannot happen: the chosen pen writes at least one cell
        passes.push_back(pass);
        remaining -= painted;
    }
}

void CellWriter::paintThoroughly(const Scene& scene, int remaining, std::string& out) {
    // The order choosePen gives, then each pen whose cells lie in more runs for their number than
    // those of the pen before it tried one place earlier: passing over cells still to write with
    // blanks costs less than moving over cells already written. What sends less is kept.
    // Each order is tried on a copy of the writer as this render set it up, and the one kept is
    // then painted by the writer itself: painting passes again costs less than copies of the
    // writer (a whole picture each, fresh memory on a first frame) kept to go on from.
    CellWriter trial = *this;
    std::vector<Pass> passes;
    std::string bytes;
    trial.paint(scene, remaining, {}, passes, bytes);
    size_t fewest = bytes.size();
    std::vector<Pen> order;
    for (const Pass& pass : passes) order.push_back(pass.pen);
    std::vector<Pen> best = order;
    std::vector<Pass> trialPasses;
    for (size_t i = passes.size(); i-- > 1;) {
        if (!scattered(passes[i], passes[i - 1])) continue;
        std::vector<Pen> tried = order;
        std::swap(tried[i], tried[i - 1]);
        trial = *this;
        bytes.clear();
        trialPasses.clear();
        trial.paint(scene, remaining, tried, trialPasses, bytes);
        if (bytes.size() < fewest) {
            fewest = bytes.size();
            order = std::move(tried);
            best = order;
        }
    }
    trialPasses.clear();
    paint(scene, remaining, best, trialPasses, out);
}

void CellWriter::render(const TerminalPicture& picture, std::string& out, bool thorough) {
    if (shownKnown_) scrollToMatch(picture, out);
    int remaining = 0;
    RenderRoom& room = room_.get();
    std::vector<uint16_t>& todoList = room.cells;
    todoList.clear();
    KeyNumbers& renderNumbers = room.numbers;
    renderNumbers.clear();
    Scene scene(picture, room);
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const TerminalCell& cell = picture.cells[row][column];
            const TerminalCell& shown = shown_.cells[row][column];
            const bool write = row < shownRows_ && (!shownKnown_ || !rowKnown_[row] || (!(cell == shown) && !sameLook(cell, shown, rules_)));
            todo_[row][column] = write;
            if (!write) continue;
            const auto index = static_cast<uint16_t>(row * pc::ScreenColumns + column);
            CellLook& look = scene.looks[index];
            look = cellLookOf(cell, rules_);
            const bool leftWritten = column > 0 && todo_[row][column - 1];
            for (int i = 0; i < look.count; ++i) {
                // A cell's pen is most often its left neighbour's.
                const CellLook* left = leftWritten ? &scene.looks[index - 1] : nullptr;
                look.penNumbers[i] = left && left->count > i && left->pens[i] == look.pens[i] ? left->penNumbers[i]
                                                                                            : static_cast<uint16_t>(renderNumbers.numberOf(look.pens[i]));
                look.leftShares[i] = leftWritten && characterFor(scene.looks[index - 1], look.pens[i]) >= 0;
            }
            if (look.single)
                look.colourNumber = leftWritten && scene.looks[index - 1].single && scene.looks[index - 1].colour == look.colour &&
                                            scene.looks[index - 1].block == look.block
                                        ? scene.looks[index - 1].colourNumber
                                        : static_cast<uint16_t>(renderNumbers.numberOf(colourNumberKey(look)));
            todoList.push_back(index);
            ++remaining;
        }
    // The cells of each pen and colour number, and their counts.
    const uint32_t numbers = renderNumbers.size();
    std::vector<uint32_t>& listStart = room.listStart;
    listStart.assign(numbers + 1, 0);
    cells_.assign(numbers, 0);
    runs_.assign(numbers, 0);
    for (const uint16_t index : todoList) {
        const CellLook& look = scene.looks[index];
        for (int i = 0; i < look.count; ++i) ++cells_[look.penNumbers[i]], runs_[look.penNumbers[i]] += !look.leftShares[i];
        if (look.single) ++cells_[look.colourNumber];
    }
    for (uint32_t number = 0; number < numbers; ++number) listStart[number + 1] = listStart[number] + static_cast<uint32_t>(cells_[number]);
    listCells_.resize(listStart[numbers]);
    listEnd_.assign(listStart.begin(), listStart.end() - 1);
    for (const uint16_t index : todoList) {
        const CellLook& look = scene.looks[index];
        for (int i = 0; i < look.count; ++i) listCells_[listEnd_[look.penNumbers[i]]++] = index;
        if (look.single) listCells_[listEnd_[look.colourNumber]++] = index;
    }
    firstLeft_.assign(listStart.begin(), listStart.end() - 1);
    if (shortMoves_ && !tabStopsSet_ && remaining > 0 && tabStopsPay(scene, todoList)) {
        tabs::appendPictureStops(out, originColumn_, originRow_);
        tabStopsSet_ = tabStopsChanged_ = true;
        cursorColumn_ = tabs::LastStop;
        cursorRow_ = 0;
    }
    if (!thorough || remaining < ThoroughFrom) {
        std::vector<Pass> passes;
        paint(scene, remaining, {}, passes, out);
    } else {
        paintThoroughly(scene, remaining, out);
    }
    shownKnown_ = true;
    for (bool& known : rowKnown_) known = true;
    if (picture.cursorShown) {
        moveTo(picture.cursorColumn, picture.cursorRow, out);
        if (cursorVisible_ != 1 && cursorHiding_) out += "\x1b[?25h";
        cursorVisible_ = 1;
    } else {
        if (cursorVisible_ != 0 && cursorHiding_) {
            out += "\x1b[?25l";
            cursorVisible_ = 0;
        }
        // Hidden where screen readers look for the user's attention.
        if (picture.cursorPlaced) moveTo(picture.cursorColumn, picture.cursorRow, out);
    }
}

}  // namespace frontend
