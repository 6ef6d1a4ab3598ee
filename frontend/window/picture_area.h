// Where the picture goes in a window of any size: as large as fits with its shape kept, by a whole
// factor where one fits (every pixel of the picture the same square of the window's), otherwise
// the largest size with the shape, pixel by nearest pixel; centred, with black bars around.
#pragma once

namespace frontend {

struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture's own height in the window at scale 1: 400 lines, or 540 in the 4:3 shape.
int pictureShapeHeight(bool aspect43);
PictureArea pictureArea(int windowWidth, int windowHeight, bool aspect43);

}  // namespace frontend
