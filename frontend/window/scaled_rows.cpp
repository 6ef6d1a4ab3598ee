#include "frontend/window/scaled_rows.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "frontend/render/picture.h"

namespace frontend {

using render::PictureHeight;
using render::PictureWidth;

namespace {

// Each pixel of a picture row twice. Where the window's row lies on a 16-byte boundary, with
// stores that go straight to memory: a glide redraws all the window's pixels, far more than the
// cache holds, and the X server reads them from memory.
void eachPixelTwice(const uint32_t* in, uint32_t* out) {
#ifdef __SSE2__
    if (reinterpret_cast<uintptr_t>(out) % 16 == 0) {
        for (int x = 0; x < PictureWidth; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(four, four));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(four, four));
        }
        return;
    }
#endif
    for (int x = 0; x < PictureWidth; ++x) {
        const uint64_t twice = in[x] * 0x0000000100000001ull;
        std::memcpy(out + 2 * x, &twice, sizeof twice);
    }
}

// A picture row stretched or shrunk to `width` pixels, each the picture pixel it falls on.
void nearestColumns(const uint32_t* in, uint32_t* out, int width) {
    int column = 0, rest = 0;  // column = x * PictureWidth / width, rest its remainder
    for (int x = 0; x < width; ++x) {
        out[x] = in[column];
        rest += PictureWidth;
        while (rest >= width) rest -= width, ++column;
    }
}

}  // namespace

WindowRows drawScaledRows(const uint32_t* const* picture, int firstRow, int lastRow, uint32_t* window, int pitch,
                          const PictureArea& area) {
    // A whole factor repeats each pixel; any other width steps through the picture columns, each
    // window column x showing column x * PictureWidth / area.width.
    const int whole = area.width % PictureWidth == 0 ? area.width / PictureWidth : 0;
    WindowRows rows;
    int drawnFrom = -1;  // the picture row that the window row above shows, if drawn now
    for (int y = 0; y < area.height; ++y) {
        const int source = y * PictureHeight / area.height;
        if (source < firstRow || source > lastRow) continue;
        uint32_t* out = window + static_cast<long>(area.y + y) * pitch + area.x;
        const uint32_t* in = picture[source];
        if (whole == 2) {
            // Doubled again rather than copied from the row above, which is no longer in the cache.
            eachPixelTwice(in, out);
        } else if (source == drawnFrom) {
            std::memcpy(out, out - pitch, static_cast<size_t>(area.width) * sizeof(uint32_t));
        } else {
            if (whole > 0)
                for (int x = 0; x < PictureWidth; ++x)
                    for (int i = 0; i < whole; ++i) out[whole * x + i] = in[x];
            else
                nearestColumns(in, out, area.width);
            drawnFrom = source;
        }
        if (rows.count == 0) rows.first = area.y + y;
        rows.count = area.y + y - rows.first + 1;
    }
#ifdef __SSE2__
    _mm_sfence();  // the stores straight to memory are done before the pixels are sent
#endif
    return rows;
}

}  // namespace frontend
