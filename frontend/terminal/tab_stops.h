// Tab stops: a horizontal tab (HT, one byte) moves the cursor right to the next stop and writes no
// cell, where a cursor-forward sequence costs 3 to 5 bytes. The desktop's backdrop repeats every 8
// columns, so a pass of one colour over it often has to go on 8 columns further.
//
// Terminals start with a stop every 8 columns (terminfo's "it#8"), but a user may have set others
// (`tabs`), and in a terminal wider than the picture the standard stops need not fall on the
// picture's own 8-column grid. So the writer does not rely on them: once it has the terminal (and
// a picture where tabs pay) it clears all stops and sets its own, every 8 columns from the
// picture's left edge, whatever column the picture starts at; when the terminal is given back the
// standard stops are set again, every 8 columns from the terminal's left edge, as `tabs -8` sets
// them.
#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace frontend::tabs {

inline constexpr int Every = 8;
// The picture's last stop: a tab from there on would leave the picture's columns.
inline constexpr int LastStop = 72;

// The next of the picture's stops right of a picture column (`column` may lie left of the picture,
// as after a carriage return: -originColumn), or -1 when there is none. The stops are at the
// picture's columns 8, 16, ..., 72, and at its column 0 when the picture does not start at the
// terminal's left edge (a carriage return and a tab then reach it).
inline int nextStop(int column, int originColumn) {
    if (column < 0) return originColumn > 0 ? 0 : -1;
    const int next = (column / Every + 1) * Every;
    return next <= LastStop ? next : -1;
}

// Clears the terminal's stops and sets the picture's; the cursor is left on the picture's row 0 at
// its column LastStop.
void appendPictureStops(std::string& out, int originColumn, int originRow);

// Clears the terminal's stops and sets the standard ones for a terminal `columns` wide, starting
// from the cursor's row (it is left on that row).
void appendStandardStops(std::string& out, int columns);

// The same for any terminal up to 512 columns wide, as a constant (a signal handler writes it): a
// stop asked for beyond the last column is set on the last column, where a tab goes anyway.
inline constexpr std::array<char, 4 + 1 + 63 * 6> StandardStopsUpTo512 = [] {
    std::array<char, 4 + 1 + 63 * 6> bytes{};
    size_t at = 0;
    for (char c : {'\r', '\x1b', '[', '3', 'g'}) bytes[at++] = c;
    for (int stop = 0; stop < 63; ++stop)
        for (char c : {'\x1b', '[', '8', 'C', '\x1b', 'H'}) bytes[at++] = c;
    return bytes;
}();

}  // namespace frontend::tabs
