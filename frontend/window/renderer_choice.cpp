#include "frontend/window/renderer_choice.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace frontend {

namespace {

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

SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    if (!renderer || (asked && *asked) || !drawsWithTheProcessor(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    // The software renderer's picture goes straight to the window (X shared memory), not through
    // OpenGL once more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

}  // namespace frontend
