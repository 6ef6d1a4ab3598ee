// How the window shows the picture at 70 frames a second for the least processor time on the
// machine at hand. With a GPU that is SDL's default renderer, OpenGL; without one (a virtual X
// server, a remote display, a machine without a driver) OpenGL is a software rasterizer that costs
// many times the processor time of writing the window's own pixels (X shared memory) directly,
// which the window then does. Where the X server offers no direct rendering, OpenGL is not even
// loaded. A renderer named in SDL_RENDER_DRIVER is always taken as it is.
#pragma once

struct SDL_Renderer;
struct SDL_Window;

namespace frontend {

struct WindowDrawing {
    SDL_Renderer* renderer = nullptr;  // draw through this renderer...
    bool ownPixels = false;            // ...or into the window's own 32-bit pixels
};
// The drawing for `window`; neither when none works (SDL_GetError says why).
WindowDrawing chooseDrawing(SDL_Window* window);

}  // namespace frontend
