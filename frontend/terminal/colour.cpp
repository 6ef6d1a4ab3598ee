#include "frontend/terminal/colour.h"

#include <cstdlib>
#include <cstring>

namespace frontend {

namespace {

constexpr uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

int squaredDistance(Rgb24 a, int r, int g, int b) {
    const int dr = a.r - r, dg = a.g - g, db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

int nearestCubeLevel(uint8_t v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(CubeLevels[i] - v) < std::abs(CubeLevels[best] - v)) best = i;
    return best;
}

void appendNumber(std::string& out, unsigned value) { out += std::to_string(value); }

}  // namespace

ColourDepth colourDepthOf(const char* colorterm) {
    if (colorterm && (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit")))
        return ColourDepth::Direct;
    return ColourDepth::Indexed256;
}

uint8_t nearestIndexedColour(Rgb24 c) {
    const int r = nearestCubeLevel(c.r), g = nearestCubeLevel(c.g), b = nearestCubeLevel(c.b);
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

void appendColourParameters(std::string& out, bool background, Rgb24 c, ColourDepth depth) {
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

}  // namespace frontend
