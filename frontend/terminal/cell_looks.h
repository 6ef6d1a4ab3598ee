// When two cells look the same on a terminal, and with which colours a cell can be written. Some
// glyphs show only one of their colours or split the cell between them, so a cell can often be
// written in more than one way:
// - a blank (0x00, 0x20, 0xFF) shows only its background X: any pen with background X writes it,
//   always as a blank;
// - a full block (0xDB) in X shows only its foreground: any pen with foreground X that does not
//   blink writes it, always as a full block;
// - a half block (0xDC lower, 0xDF upper, 0xDD left, 0xDE right) in A on B looks like the opposite
//   half block in B on A.
// A blank is never written as a full block nor a full block as a blank: a terminal's text is
// copied from it, and a terminal with a translucent background shows the two differently.
// Blinking shows in the foreground only, so a blinking cell is written with its own colours
// unless its foreground does not show.
// Where the terminal's glyphs are look-alikes (a character set without blocks, see glyph_set.h),
// or a colour can only be shown in front (a bright one with 8 colours, written bold), the rules
// say which of these ways are left (LookRules).
#pragma once
#include <cstdint>

#include "frontend/terminal/colour.h"
#include "frontend/terminal/terminal_picture.h"

namespace frontend {

// What the terminal's glyphs and colours allow besides a cell's own pen: half blocks that are
// true halves (a half block in A on B is then the opposite one in B on A), a full block that
// shows its foreground alone; and whether a bright colour can only be shown in front (8 colours:
// a half block in a bright colour then has no opposite form).
struct LookRules {
    bool halves = true;
    bool solidBlock = true;
    bool brightInFrontOnly = false;
    bool operator==(const LookRules&) const = default;
};

// The colours the terminal writes with: foreground, background and blink.
struct Pen {
    Rgb8 foreground;
    Rgb8 background;
    bool blink = false;
    bool operator==(const Pen&) const = default;
};

inline Pen penOf(const TerminalCell& cell) { return {cell.foreground, cell.background, cell.blink}; }

// The pens that can write a cell: its own and, for a half block, the one with the colours swapped.
// A cell that shows one colour X all over has none of its own (`single`, `colour` is X): a blank
// is written by any pen with X as background, a full block (`block`) by any not blinking with X
// as foreground.
struct PenChoices {
    Pen pens[2];
    int count = 0;
    bool single = false;
    bool block = false;
    Rgb8 colour;
};

// The functions below are inline: they run for every cell the writer writes.
namespace looks {

inline constexpr uint8_t FullBlock = 0xDB, LowerHalf = 0xDC, LeftHalf = 0xDD, RightHalf = 0xDE, UpperHalf = 0xDF;

inline bool isBlank(uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }
inline bool isHalfBlock(uint8_t c) { return c == LowerHalf || c == UpperHalf || c == LeftHalf || c == RightHalf; }
inline uint8_t oppositeHalf(uint8_t c) {
    switch (c) {
    case LowerHalf: return UpperHalf;
    case UpperHalf: return LowerHalf;
    case LeftHalf: return RightHalf;
    default: return LeftHalf;
    }
}

// A cell that shows one colour all over, and which: a blank its background, a full block (not
// blinking) its foreground.
enum class Single : uint8_t { No, Blank, Block };
inline Single singleColour(const TerminalCell& cell, Rgb8& colour, const LookRules& rules = {}) {
    if (isBlank(cell.character)) {
        colour = cell.background;
        return Single::Blank;
    }
    if (cell.character == FullBlock && !cell.blink && rules.solidBlock) {
        colour = cell.foreground;
        return Single::Block;
    }
    return Single::No;
}

// Whether a half block (not blinking) may be written as the opposite one with its colours
// swapped.
inline bool swaps(const TerminalCell& cell, const LookRules& rules) {
    return rules.halves && (!rules.brightInFrontOnly || ansiIndexOf(cell.foreground) < 8);
}

}  // namespace looks

// The one way of writing a cell among those that look the same, to compare looks with.
inline TerminalCell lookOf(const TerminalCell& cell, const LookRules& rules = {}) {
    Rgb8 colour;
    switch (looks::singleColour(cell, colour, rules)) {
    case looks::Single::Blank: return {0x20, {}, colour, false};
    case looks::Single::Block: return {looks::FullBlock, colour, {}, false};
    case looks::Single::No: break;
    }
    if (cell.character == looks::UpperHalf || cell.character == looks::RightHalf)
        if (!cell.blink && looks::swaps(cell, rules)) return {looks::oppositeHalf(cell.character), cell.background, cell.foreground, false};
    return cell;
}

// The character that shows `cell` when written with `pen`, or -1 when the pen cannot show it.
inline int characterFor(const TerminalCell& cell, const Pen& pen, const LookRules& rules = {}) {
    Rgb8 colour;
    switch (looks::singleColour(cell, colour, rules)) {
    case looks::Single::Blank: return pen.background == colour ? 0x20 : -1;
    case looks::Single::Block: return pen.foreground == colour && !pen.blink ? looks::FullBlock : -1;
    case looks::Single::No: break;
    }
    if (pen == penOf(cell)) return cell.character;
    if (looks::isHalfBlock(cell.character) && !cell.blink && !pen.blink && pen.foreground == cell.background &&
        pen.background == cell.foreground && looks::swaps(cell, rules))
        return looks::oppositeHalf(cell.character);
    return -1;
}

// The pens that can write a cell (see PenChoices).
inline PenChoices penChoicesOf(const TerminalCell& cell, const LookRules& rules = {}) {
    PenChoices choices;
    const looks::Single single = looks::singleColour(cell, choices.colour, rules);
    if (single != looks::Single::No) {
        choices.single = true;
        choices.block = single == looks::Single::Block;
        return choices;
    }
    choices.pens[choices.count++] = penOf(cell);
    if (looks::isHalfBlock(cell.character) && !cell.blink && !(cell.foreground == cell.background) && looks::swaps(cell, rules))
        choices.pens[choices.count++] = {cell.background, cell.foreground, false};
    return choices;
}

// A pen as one number, compared at once: the foreground in bits 0-23, the background in 24-47,
// blink in bit 48.
using PenKey = uint64_t;
// Never the key of a pen.
inline constexpr PenKey NoPen = ~PenKey{0};

inline uint32_t colourKeyOf(Rgb8 c) { return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16; }
inline Rgb8 colourOfKey(uint32_t key) {
    return {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16)};
}
inline PenKey keyOf(const Pen& pen) {
    return colourKeyOf(pen.foreground) | PenKey{colourKeyOf(pen.background)} << 24 | PenKey{pen.blink} << 48;
}
inline Pen penOfKey(PenKey key) {
    return {colourOfKey(static_cast<uint32_t>(key & 0xFFFFFF)), colourOfKey(static_cast<uint32_t>(key >> 24 & 0xFFFFFF)), (key >> 48 & 1) != 0};
}
inline uint32_t foregroundKeyOf(PenKey key) { return static_cast<uint32_t>(key & 0xFFFFFF); }
inline uint32_t backgroundKeyOf(PenKey key) { return static_cast<uint32_t>(key >> 24 & 0xFFFFFF); }
inline bool blinksOf(PenKey key) { return (key >> 48 & 1) != 0; }

// A cell's PenChoices as keys, with the character each pen writes it with: what a render works
// out once for every cell it writes, so that its passes only compare numbers. (No initial values:
// a render keeps them for the cells it writes only.)
struct CellLook {
    PenKey pens[2];  // NoPen where there is none
    uint8_t characters[2];
    bool single;
    bool block;  // when single: a full block, else a blank
    uint8_t count;
    uint32_t colour;  // when single
    // Set by the render: the numbers it gives the pens and the colour (KeyNumbers), and whether
    // the left neighbour is one it writes too, with the same pen.
    uint16_t penNumbers[2];
    uint16_t colourNumber;
    bool leftShares[2];
};

inline CellLook cellLookOf(const TerminalCell& cell, const LookRules& rules = {}) {
    CellLook look{{NoPen, NoPen}, {0, 0}, false, false, 0, 0, {0, 0}, 0, {false, false}};
    Rgb8 colour;
    const looks::Single single = looks::singleColour(cell, colour, rules);
    if (single != looks::Single::No) {
        look.single = true;
        look.block = single == looks::Single::Block;
        look.colour = colourKeyOf(colour);
        return look;
    }
    // As penChoicesOf and characterFor.
    look.pens[0] = keyOf(penOf(cell));
    look.characters[0] = cell.character;
    look.count = 1;
    if (looks::isHalfBlock(cell.character) && !cell.blink && !(cell.foreground == cell.background) && looks::swaps(cell, rules)) {
        look.pens[1] = keyOf(Pen{cell.background, cell.foreground, false});
        look.characters[1] = looks::oppositeHalf(cell.character);
        look.count = 2;
    }
    return look;
}

// characterFor for a cell's look and a pen's key.
inline int characterFor(const CellLook& look, PenKey pen) {
    if (look.single) {
        if (look.block) return foregroundKeyOf(pen) == look.colour && !blinksOf(pen) ? looks::FullBlock : -1;
        return backgroundKeyOf(pen) == look.colour ? 0x20 : -1;
    }
    if (pen == look.pens[0]) return look.characters[0];
    if (pen == look.pens[1]) return look.characters[1];
    return -1;
}

inline bool sameLook(const TerminalCell& a, const TerminalCell& b, const LookRules& rules = {}) {
    return lookOf(a, rules) == lookOf(b, rules);
}

}  // namespace frontend
