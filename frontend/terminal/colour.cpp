#include "frontend/terminal/colour.h"

#include <algorithm>
#include <climits>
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

// How far apart two colours look: components weighted roughly as the eye weighs them.
int weightedDistance(Rgb8 a, Rgb8 b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int nearestCubeLevel(uint8_t v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(CubeLevels[i] - v) < std::abs(CubeLevels[best] - v)) best = i;
    return best;
}

void appendNumber(std::string& out, unsigned value) { out += std::to_string(value); }
void appendNumber(ByteCount& out, unsigned value) {
    for (++out.bytes; value >= 10; value /= 10) ++out.bytes;
}

}  // namespace

Rgb8 rgbOfIndexedColour(uint8_t index, ColourDepth depth) {
    if (depth == ColourDepth::Ansi8) return Ansi16[index & 7];
    if (depth == ColourDepth::Ansi16 || index < 16) return Ansi16[index & 15];
    if (index >= 232) {
        const auto level = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {level, level, level};
    }
    const int cube = index - 16;
    return {CubeLevels[cube / 36], CubeLevels[cube / 6 % 6], CubeLevels[cube % 6]};
}

uint8_t nearestIndexedColour(Rgb8 c) {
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

int brightnessOf(Rgb8 c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

namespace {

// The target nearest to a colour.
uint8_t nearestOf(Rgb8 colour, const uint8_t* targets, size_t count, ColourDepth depth) {
    uint8_t nearest = targets[0];
    for (size_t t = 0; t < count; ++t)
        if (weightedDistance(colour, rgbOfIndexedColour(targets[t], depth)) < weightedDistance(colour, rgbOfIndexedColour(nearest, depth)))
            nearest = targets[t];
    return nearest;
}

constexpr int NoWay = INT_MAX;  // a total distance no choice reaches (16 distances stay far below)

}  // namespace

void mapPalette(const Rgb8 (&colours)[16], ColourDepth depth, uint8_t (&indices)[16], uint16_t shown) {
    // The distinct colours shown, darkest first, and the terminal's colours, darkest first.
    Rgb8 sources[16];
    size_t n = 0;
    for (int c = 0; c < 16; ++c)
        if ((shown >> c & 1) && std::find(sources, sources + n, colours[c]) == sources + n) sources[n++] = colours[c];
    if (n == 0) sources[n++] = colours[0];
    auto darker = [](Rgb8 a, Rgb8 b) {
        const int ba = brightnessOf(a), bb = brightnessOf(b);
        if (ba != bb) return ba < bb;
        return (a.r << 16 | a.g << 8 | a.b) < (b.r << 16 | b.g << 8 | b.b);
    };
    std::sort(sources, sources + n, darker);
    uint8_t targets[256];
    size_t m = 0;
    const int firstTarget = depth == ColourDepth::Indexed256 ? 16 : 0;
    const int endTarget = depth == ColourDepth::Ansi8 ? 8 : depth == ColourDepth::Ansi16 ? 16 : 256;
    for (int i = firstTarget; i < endTarget; ++i) targets[m++] = static_cast<uint8_t>(i);
    // Fewer terminal colours than colours to show: colours may share one.
    const bool share = depth == ColourDepth::Ansi8;
    std::stable_sort(targets, targets + m, [&](uint8_t a, uint8_t b) {
        return brightnessOf(rgbOfIndexedColour(a, depth)) < brightnessOf(rgbOfIndexedColour(b, depth));
    });
    Rgb8 rgb[256];
    int bright[256];
    uint8_t firstAsBright[256];  // the first target as bright as target j
    for (size_t j = 0; j < m; ++j) {
        rgb[j] = rgbOfIndexedColour(targets[j], depth);
        bright[j] = brightnessOf(rgb[j]);
        firstAsBright[j] = static_cast<uint8_t>(j > 0 && bright[j] == bright[j - 1] ? firstAsBright[j - 1] : j);
    }
    // cost[j] for source i: the least total distance for sources 0..i with source i on target j,
    // each source on a later target than the one before, and brighter when the source is brighter
    // (sharing: on the same target or a later one); from[i][j]: the target of source i - 1 on
    // that way, read only where a way exists. With 16 sources at most there is always a way (there
    // are at least 16 targets, or sharing).
    int cost[256], before[256];
    uint8_t from[16][256];
    for (size_t j = 0; j < m; ++j) cost[j] = weightedDistance(sources[0], rgb[j]);
    for (size_t i = 1; i < n; ++i) {
        std::copy(cost, cost + m, before);
        const bool brighter = brightnessOf(sources[i]) > brightnessOf(sources[i - 1]);
        // least[k]: the least before[] over the targets below k, and at[k] where it is.
        int least[257];
        int at[257];
        least[0] = NoWay, at[0] = -1;
        for (size_t k = 0; k < m; ++k) {
            least[k + 1] = least[k], at[k + 1] = at[k];
            if (before[k] < least[k + 1]) least[k + 1] = before[k], at[k + 1] = static_cast<int>(k);
        }
        for (size_t j = 0; j < m; ++j) {
            cost[j] = NoWay;
            if (!share && j < i) continue;
            const size_t limit = share ? j + 1 : brighter ? firstAsBright[j] : j;
            if (at[limit] < 0) continue;
            cost[j] = least[limit] + weightedDistance(sources[i], rgb[j]);
            from[i][j] = static_cast<uint8_t>(at[limit]);
        }
    }
    int best = NoWay;
    int at = -1;
    for (size_t j = 0; j < m; ++j)
        if (cost[j] < best) best = cost[j], at = static_cast<int>(j);
    if (at < 0) {
        // Only when brightnesses tie so often that no ordered choice exists: nearest per colour.
        for (int c = 0; c < 16; ++c) indices[c] = nearestOf(colours[c], targets, m, depth);
        return;
    }
    uint8_t chosen[16];
    for (size_t i = n; i-- > 0;) {
        chosen[i] = targets[static_cast<size_t>(at)];
        if (i > 0) at = from[i][static_cast<size_t>(at)];
    }
    for (int c = 0; c < 16; ++c) {
        const Rgb8* found = std::find(sources, sources + n, colours[c]);
        if (found != sources + n) {
            indices[c] = chosen[found - sources];
            continue;
        }
        // Not on the screen: its nearest colour, whichever shown colour that may share.
        indices[c] = nearestOf(colours[c], targets, m, depth);
    }
}

namespace {

int ansi16IndexOf(Rgb8 c) {
    int index = 0;
    while (index < 15 && !(Ansi16[index] == c)) ++index;
    return index;
}

}  // namespace

template <class Out>
void appendColourParameters(Out& out, bool background, Rgb8 c, ColourDepth depth) {
    if (depth == ColourDepth::Mono) return;  // reverse video, set by the caller
    if (depth == ColourDepth::Ansi16 || depth == ColourDepth::Ansi8) {
        const int index = ansi16IndexOf(c);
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

template void appendColourParameters(std::string&, bool, Rgb8, ColourDepth);
template void appendColourParameters(ByteCount&, bool, Rgb8, ColourDepth);

size_t colourParameterBytes(bool background, Rgb8 c, ColourDepth depth) {
    ByteCount count;
    appendColourParameters(count, background, c, depth);
    return count.bytes;
}

}  // namespace frontend
