#include "frontend/terminal/highlight_bands.h"

namespace frontend {

bool isTextCharacter(uint8_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // Ç ü é ... Ü, á í ó ú ñ Ñ, and α ß Γ π Σ σ µ τ Φ Θ Ω δ.
    return (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5) || (c >= 0xE0 && c <= 0xEB);
}

void findBands(const uint8_t (&characters)[pc::ScreenRows][pc::ScreenColumns],
               const uint8_t (&backgrounds)[pc::ScreenRows][pc::ScreenColumns], Bands& out) {
    out.count = 0;
    for (int row = 0; row < pc::ScreenRows; ++row) {
        int first = 0;
        while (first < pc::ScreenColumns) {
            const uint8_t background = backgrounds[row][first];
            int last = first;
            while (last + 1 < pc::ScreenColumns && backgrounds[row][last + 1] == background) ++last;
            // A run of one background is whole: the cells before and after it differ, or it
            // reaches the edge.
            bool band = true, text = false;
            for (int column = first; column <= last && band; ++column) {
                band = (row == 0 || backgrounds[row - 1][column] != background) &&
                       (row + 1 == pc::ScreenRows || backgrounds[row + 1][column] != background);
                text = text || isTextCharacter(characters[row][column]);
            }
            if (band && text) {
                const bool enclosed = row > 0 && row + 1 < pc::ScreenRows && first > 0 && last + 1 < pc::ScreenColumns;
                out.list[out.count++] = {static_cast<uint8_t>(row), static_cast<uint8_t>(first), static_cast<uint8_t>(last), enclosed};
            }
            first = last + 1;
        }
    }
}

}  // namespace frontend
