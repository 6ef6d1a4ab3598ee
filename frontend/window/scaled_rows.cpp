#include "frontend/window/scaled_rows.h"

#include <cstring>
#include <vector>

#include "frontend/render/picture.h"

namespace frontend {

using render::PictureHeight;
using render::PictureWidth;

WindowRows drawScaledRows(const uint32_t* picture, int firstRow, int lastRow, uint32_t* window, int pitch,
                          const PictureArea& area) {
    // A whole factor repeats each pixel; any other width takes the picture column of each window
    // column of the area from a table.
    const int whole = area.width % PictureWidth == 0 ? area.width / PictureWidth : 0;
    static std::vector<int> columns;
    if (!whole) {
        columns.resize(static_cast<size_t>(area.width));
        for (int x = 0; x < area.width; ++x) columns[static_cast<size_t>(x)] = x * PictureWidth / area.width;
    }
    WindowRows rows;
    int drawnFrom = -1;  // the picture row that the window row above shows, if drawn now
    for (int y = 0; y < area.height; ++y) {
        const int source = y * PictureHeight / area.height;
        if (source < firstRow || source > lastRow) continue;
        uint32_t* out = window + static_cast<long>(area.y + y) * pitch + area.x;
        if (source == drawnFrom) {
            std::memcpy(out, out - pitch, static_cast<size_t>(area.width) * sizeof(uint32_t));
        } else {
            const uint32_t* in = picture + static_cast<long>(source) * PictureWidth;
            if (whole == 2) {
                // Each pixel twice, as one 64-bit store (which the compiler turns into wide ones).
                for (int x = 0; x < PictureWidth; ++x) {
                    const uint64_t twice = in[x] * 0x0000000100000001ull;
                    std::memcpy(out + 2 * x, &twice, sizeof twice);
                }
            } else if (whole > 0) {
                for (int x = 0; x < PictureWidth; ++x)
                    for (int i = 0; i < whole; ++i) out[whole * x + i] = in[x];
            } else {
                for (int x = 0; x < area.width; ++x) out[x] = in[columns[static_cast<size_t>(x)]];
            }
            drawnFrom = source;
        }
        if (rows.count == 0) rows.first = area.y + y;
        rows.count = area.y + y - rows.first + 1;
    }
    return rows;
}

}  // namespace frontend
