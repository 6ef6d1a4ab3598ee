#include "frontend/window/renderer_choice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#ifdef VPC_WINDOW_ON_X11
#include <X11/Xlib.h>
#endif

namespace frontend {

namespace {

// Whether the window's X server lets OpenGL draw on a GPU at all: direct rendering goes through
// its DRI3 or DRI2 extension. Without either (a virtual X server, one without a driver) OpenGL
// could only draw with the processor, so the software renderer is taken without loading OpenGL.
// Asked of the X server alone, without making an OpenGL context; true where that cannot be told.
bool mayDrawOnAGpu(SDL_Window* window) {
#ifdef VPC_WINDOW_ON_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2"})
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    return false;
#else
    (void)window;
    return true;
#endif
}

// Whether the OpenGL behind `renderer` draws with the processor (Mesa's llvmpipe, softpipe or
// swrast): then the GPU that OpenGL is for is not there.
bool drawsWithTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    // Drawing once makes the renderer's context the current one.
    SDL_RenderClear(renderer);
    SDL_RenderFlush(renderer);
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, software)) return true;
    return false;
}

}  // namespace

WindowDrawing chooseDrawing(SDL_Window* window) {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    if (asked && *asked) return {SDL_CreateRenderer(window, -1, 0), false};
    if (mayDrawOnAGpu(window)) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer || !drawsWithTheProcessor(renderer)) return {renderer, false};
        SDL_DestroyRenderer(renderer);
    }
    // The window's pixels go straight to the X server (shared memory), not through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (const SDL_Surface* pixels = SDL_GetWindowSurface(window);
        pixels && (pixels->format->format == SDL_PIXELFORMAT_RGB888 || pixels->format->format == SDL_PIXELFORMAT_ARGB8888))
        return {nullptr, true};
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return {renderer ? renderer : SDL_CreateRenderer(window, -1, 0), false};
}

}  // namespace frontend
