// The renderer that shows the picture at 70 frames a second for the least processor time on the
// machine at hand. With a GPU that is SDL's default, OpenGL; without one (a virtual X server, a
// remote display, a machine without a driver) OpenGL is a software rasterizer that costs three
// times the processor time of SDL's own software renderer blitting straight into the window.
// A renderer named in SDL_RENDER_DRIVER is always taken as it is.
#pragma once

struct SDL_Renderer;
struct SDL_Window;

namespace frontend {

// The renderer for `window`, or nullptr (SDL_GetError says why).
SDL_Renderer* createRenderer(SDL_Window* window);

}  // namespace frontend
