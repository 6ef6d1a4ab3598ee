// Colours as people see them: the Oklab colour space (lightness L from 0 for black to 1 for
// white, and two opponent axes a, b), in which the straight distance between two colours follows
// how different they look far better than a distance between their RGB values does: pure blue and
// black are far apart in RGB yet both look dark, a light grey and a light lavender close.
#pragma once
#include <cmath>

#include "frontend/common/rgb.h"

namespace frontend {

struct Lab {
    float l = 0, a = 0, b = 0;
};

namespace oklab {

// An sRGB component (0-255) as linear light.
inline float linearOf(uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace oklab

inline Lab labOf(Rgb8 c) {
    const float r = oklab::linearOf(c.r), g = oklab::linearOf(c.g), b = oklab::linearOf(c.b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// The squared distance of two colours as people see them (0 for the same colour, 1 from black to
// white).
inline float squaredDifference(const Lab& x, const Lab& y) {
    const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
    return dl * dl + da * da + db * db;
}
inline float difference(const Lab& x, const Lab& y) { return std::sqrt(squaredDifference(x, y)); }

// How colourful a colour is (0 for a grey), and its hue as an angle in degrees from the a axis
// (red about 30, yellow 110, green 140, cyan 195, blue 265, magenta 330).
inline float chromaOf(const Lab& c) { return std::hypot(c.a, c.b); }
inline float hueOf(const Lab& c) {
    const float degrees = std::atan2(c.b, c.a) * 57.29578f;
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace frontend
