// When two cells look the same on a terminal, and with which colours a cell can be written. Some
// glyphs show only one of their colours or split the cell between them, so a cell can often be
// written in more than one way:
// - a blank (0x00, 0x20, 0xFF) shows only its background X; so does a full block (0xDB) in X;
// - a half block (0xDC lower, 0xDF upper, 0xDD left, 0xDE right) in A on B looks like the opposite
//   half block in B on A; with A equal to B it is a blank on A.
// Blinking shows in the foreground only, so a blinking cell is written with its own colours
// unless its foreground does not show.
#pragma once
#include "frontend/terminal/picture.h"

namespace frontend {

// The colours the terminal writes with: foreground, background and blink.
struct Pen {
    Rgb24 foreground;
    Rgb24 background;
    bool blink = false;
    bool operator==(const Pen&) const = default;
};

inline Pen penOf(const TerminalCell& cell) { return {cell.foreground, cell.background, cell.blink}; }

// The one way of writing a cell among those that look the same, to compare looks with.
TerminalCell lookOf(const TerminalCell& cell);
inline bool sameLook(const TerminalCell& a, const TerminalCell& b) { return lookOf(a) == lookOf(b); }

// The character that shows `cell` when written with `pen`, or -1 when the pen cannot show it.
int characterFor(const TerminalCell& cell, const Pen& pen);

// The pens that can write a cell: its own and, for a half block, the one with the colours swapped.
// A cell that shows one colour X all over has none of its own (`single`, `colour` is X): any pen
// with X as background writes it as a blank, and any not blinking with X as foreground as a full
// block.
struct PenChoices {
    Pen pens[2];
    int count = 0;
    bool single = false;
    Rgb24 colour;
};
PenChoices penChoicesOf(const TerminalCell& cell);

}  // namespace frontend
