/*
 * Fits the picture into a window, by a whole factor where one fits, otherwise at the largest size
 * with its shape, then centres it.
 */
#include "frontend/window/picture_area.h"

#include <algorithm>

#include "frontend/render/picture.h"

namespace frontend {

using render::PictureHeight;
using render::PictureWidth;

int pictureShapeHeight(bool aspect43) { return aspect43 ? PictureWidth * 3 / 4 : PictureHeight; }

PictureArea pictureArea(int windowWidth, int windowHeight, bool aspect43) {
    const int shapeHeight = pictureShapeHeight(aspect43);
    PictureArea area;
    // The smaller of the two fits decides. A 1500 x 900 window with square pixels gives min(2, 2)
    // = 2, so 1440 x 800 at (30, 50).
    if (const int whole = std::min(windowWidth / PictureWidth, windowHeight / shapeHeight); whole >= 1) {
        area.width = PictureWidth * whole;
        area.height = shapeHeight * whole;
    } else if (windowWidth * shapeHeight <= windowHeight * PictureWidth) {
        area.width = windowWidth;
        area.height = windowWidth * shapeHeight / PictureWidth;
    } else {
        area.width = windowHeight * PictureWidth / shapeHeight;
        area.height = windowHeight;
    }
    // In a 1-pixel-wide window the height would be 1 * 400 / 720 = 0, so each side is kept at 1 or
    // more.
    area.width = std::max(area.width, 1);
    area.height = std::max(area.height, 1);
    area.x = (windowWidth - area.width) / 2;
    area.y = (windowHeight - area.height) / 2;
    return area;
}

}  // namespace frontend
