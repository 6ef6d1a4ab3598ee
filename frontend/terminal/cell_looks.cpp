/*
 * Decides when two terminal cells look alike and which pens can write a cell. singleColour reduces
 * blanks, half blocks in one colour and steady full blocks to a single colour, and lookOf,
 * characterFor and penChoicesOf build on it.
 */
#include "frontend/terminal/cell_looks.h"

namespace frontend {

namespace {

constexpr uint8_t FullBlock = 0xDB, LowerHalf = 0xDC, LeftHalf = 0xDD, RightHalf = 0xDE, UpperHalf = 0xDF;

bool isBlank(uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }
bool isHalfBlock(uint8_t c) { return c == LowerHalf || c == UpperHalf || c == LeftHalf || c == RightHalf; }
uint8_t oppositeHalf(uint8_t c) {
    switch (c) {
    case LowerHalf: return UpperHalf;
    case UpperHalf: return LowerHalf;
    case LeftHalf: return RightHalf;
    default: return LeftHalf;
    }
}

// The colour a cell shows all over, when it shows only one.
bool singleColour(const TerminalCell& cell, Rgb24& colour) {
    // A half block that does not blink and whose two colours match shows only its background.
    if (isBlank(cell.character) || (isHalfBlock(cell.character) && cell.foreground == cell.background && !cell.blink)) {
        colour = cell.background;
        return true;
    }
    if (cell.character == FullBlock && !cell.blink) {
        colour = cell.foreground;
        return true;
    }
    return false;
}

}  // namespace

TerminalCell lookOf(const TerminalCell& cell) {
    Rgb24 colour;
    // Every cell of one colour compares as a blank on that colour.
    if (singleColour(cell, colour)) return {0x20, {}, colour, false};
    // Upper and right halves become the opposite half with their colours swapped, so an upper half
    // red on blue compares as a lower half blue on red.
    if (cell.character == UpperHalf || cell.character == RightHalf)
        if (!cell.blink) return {oppositeHalf(cell.character), cell.background, cell.foreground, false};
    return cell;
}

int characterFor(const TerminalCell& cell, const Pen& pen) {
    Rgb24 colour;
    if (singleColour(cell, colour)) {
        // For example, a blank on green gives 0x20 with any pen on green, and a steady full block
        // in green gives 0xDB with a non-blinking pen whose foreground is green.
        if (pen.background == colour) return 0x20;
        if (pen.foreground == colour && !pen.blink) return FullBlock;
        return -1;
    }
    if (pen == penOf(cell)) return cell.character;
    // A steady half block can also be written by the swapped pen, as the opposite half.
    if (isHalfBlock(cell.character) && !cell.blink && !pen.blink && pen.foreground == cell.background &&
        pen.background == cell.foreground)
        return oppositeHalf(cell.character);
    return -1;
}

PenChoices penChoicesOf(const TerminalCell& cell) {
    PenChoices choices;
    if (singleColour(cell, choices.colour)) {
        choices.single = true;
        return choices;
    }
    choices.pens[choices.count++] = penOf(cell);
    if (isHalfBlock(cell.character) && !cell.blink)
        choices.pens[choices.count++] = {cell.background, cell.foreground, false};
    return choices;
}

}  // namespace frontend
