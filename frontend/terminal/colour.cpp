/*
 * Maps RGB colours to what a terminal can be told at each colour depth and writes the SGR colour
 * parameters for them. appendColourParameters writes either into a string or into a ByteCount,
 * which only adds up lengths, so colourParameterBytes measures exactly what would be sent.
 */
#include "frontend/terminal/colour.h"

#include <cstdlib>

namespace frontend {

namespace {

constexpr uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

constexpr Rgb8 Ansi16[16] = {
    {0, 0, 0},       {170, 0, 0},    {0, 170, 0},    {170, 85, 0},    {0, 0, 170},    {170, 0, 170},
    {0, 170, 170},   {170, 170, 170}, {85, 85, 85},   {255, 85, 85},   {85, 255, 85},  {255, 255, 85},
    {85, 85, 255},   {255, 85, 255},  {85, 255, 255}, {255, 255, 255},
};

int squaredDistance(Rgb8 a, int r, int g, int b) {
    const int dr = a.r - r, dg = a.g - g, db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

// Picks the closest of the six levels per channel; on a tie the lower level wins, e.g. 115 is 20
// from both 95 and 135 and gives 95.
int nearestCubeLevel(uint8_t v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(CubeLevels[i] - v) < std::abs(CubeLevels[best] - v)) best = i;
    return best;
}

void appendNumber(std::string& out, unsigned value) { out += std::to_string(value); }
void appendNumber(ByteCount& out, unsigned value) {
    // Counts decimal digits without building text: 255 counts 1, then 25 and 2 add one each,
    // giving 3; 0 gives 1.
    for (++out.bytes; value >= 10; value /= 10) ++out.bytes;
}

}  // namespace

Rgb8 rgbOfIndexedColour(uint8_t index, ColourDepth depth) {
    if (depth == ColourDepth::Ansi8 || depth == ColourDepth::Ansi16 || index < 16) return Ansi16[index & 15];
    if (index >= 232) {
        const auto level = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {level, level, level};
    }
    const int cube = index - 16;
    // For example, index 196 gives cube 180, so (255, 0, 0).
    return {CubeLevels[cube / 36], CubeLevels[cube / 6 % 6], CubeLevels[cube % 6]};
}

uint8_t nearestIndexedColour(Rgb8 c) {
    const int r = nearestCubeLevel(c.r), g = nearestCubeLevel(c.g), b = nearestCubeLevel(c.b);
    // The cube colour is the start, and a grey replaces it only when strictly closer. For example,
    // (128,128,128) gives cube 102 at distance 147, but grey 244 (level 128) at 0, so the result
    // is never below 16.
    int best = 16 + 36 * r + 6 * g + b;
    int bestDistance = squaredDistance(c, CubeLevels[r], CubeLevels[g], CubeLevels[b]);
    // The grey ramp 232-255: 8, 18, ..., 238.
    for (int i = 0; i < 24; ++i) {
        const int level = 8 + 10 * i;
        const int distance = squaredDistance(c, level, level, level);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = 232 + i;
        }
    }
    return static_cast<uint8_t>(best);
}

int ansiIndexOf(Rgb8 c) {
    int index = 0;
    while (index < 15 && !(Ansi16[index] == c)) ++index;
    return index;
}

template <class Out>
void appendColourParameters(Out& out, bool background, Rgb8 c, ColourDepth depth) {
    if (depth == ColourDepth::Mono) return;  // reverse video, set by the caller
    if (depth == ColourDepth::Ansi16 || depth == ColourDepth::Ansi8) {
        // With 8 colours the bright indices fold onto their dark ones (index 9 becomes 1).
        const int index = depth == ColourDepth::Ansi8 ? ansiIndexOf(c) & 7 : ansiIndexOf(c);
        // 30-37 and 90-97 for the foreground, 40-47 and 100-107 for the background.
        appendNumber(out, static_cast<unsigned>((index < 8 ? 30 : 82) + (background ? 10 : 0) + index));
        return;
    }
    out += background ? "48" : "38";
    if (depth == ColourDepth::Direct) {
        out += ";2;";
        appendNumber(out, c.r);
        out += ';';
        appendNumber(out, c.g);
        out += ';';
        appendNumber(out, c.b);
    } else {
        out += ";5;";
        appendNumber(out, nearestIndexedColour(c));
    }
}

// Instantiated for both sinks so that the counted length and the written bytes come from one body.
template void appendColourParameters(std::string&, bool, Rgb8, ColourDepth);
template void appendColourParameters(ByteCount&, bool, Rgb8, ColourDepth);

size_t colourParameterBytes(bool background, Rgb8 c, ColourDepth depth) {
    ByteCount count;
    appendColourParameters(count, background, c, depth);
    return count.bytes;
}

}  // namespace frontend
