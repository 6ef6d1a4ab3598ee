// Text memory as the scrolling display lays it out, 32 KB at B800:0000:
//   cells 0-79             the status row (shown below the split)
//   cell 80                never written
//   cells 81+80r..160+80r  ring row r of the RowRing, r = 0..99
#pragma once
#include <cstdint>

#include "platform/text.h"

// The ring rows: two copies of a ring of 50 rows. Text line j (from 0) belongs in row j mod 50 of
// the first copy and in row 50 + ((j + 25) mod 50) of the second, which is the first turned by 25
// rows. So any 25 consecutive lines from L on lie in consecutive rows of one copy: the first when
// L div 25 is even, the second when it is odd.
struct RowRing {
    static constexpr int RowsPerCopy = 50;
    static constexpr int Rows = 2 * RowsPerCopy;
    static constexpr int16_t firstCopyRow(int16_t line) { return static_cast<int16_t>(line % RowsPerCopy); }
    static constexpr int16_t secondCopyRow(int16_t line) {
        return static_cast<int16_t>(RowsPerCopy + (line + 25) % RowsPerCopy);
    }
};

constexpr int16_t StatusRow = -1;  // the y of putRow that means the status row
constexpr uint8_t TextAttr = 0x1F;  // bright white on blue

// Fills the 0x8000 bytes of text memory from B800:0000 with zero bytes.
void clearTextMemory();
// Writes the first min(length, 80) characters of the text from column x (from 0) of ring row y,
// or of the status row when y is StatusRow, with the attribute. Offsets wrap within the 32 KB.
void putRow(int16_t x, int16_t y, const BoundedText<80>& text, uint8_t attr);
// The status row: the arrows and "Scrollen", "Esc" and "Einde".
void drawStatusRow();
