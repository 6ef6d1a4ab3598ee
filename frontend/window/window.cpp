#include "frontend/window/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "frontend/render/rgb.h"
#include "frontend/window/window_keys.h"
#include "pc/machine.h"
#include "pc/vga_display.h"

namespace frontend {

using render::PictureHeight;
using render::PictureWidth;

struct WindowHost::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

namespace {

constexpr int MaxScale = 8;
// The height of the picture on the screen for a scale: 400 lines, or 540 for the 4:3 shape.
int shownHeight(int scale, bool aspect43) { return (aspect43 ? PictureWidth * 3 / 4 : PictureHeight) * scale; }

// Decodes the UTF-8 text of a text input event.
template <typename Each>
void forEachCharacter(const char* text, Each each) {
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const int n = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : (*p >> 3) == 30 ? 4 : 1;
        char32_t c = n == 1 ? *p : static_cast<char32_t>(*p & (0x7F >> n));
        int k = 1;
        for (; k < n && p[k]; ++k) c = c << 6 | (p[k] & 0x3F);
        each(c);
        p += k;
    }
}

}  // namespace

WindowHost::WindowHost() : sdl_(std::make_unique<Sdl>()) {}

WindowHost::~WindowHost() {
    if (sdl_->texture) SDL_DestroyTexture(sdl_->texture);
    if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    if (sdl_->window) SDL_Quit();
}

bool WindowHost::configure(const std::string& title, std::string& error) {
    title_ = title;
    if (const char* s = std::getenv("VPC_SCALE"); s && *s) {
        char* end = nullptr;
        const long value = std::strtol(s, &end, 10);
        if (*end != '\0' || value < 1 || value > MaxScale) {
            error = std::string("VPC_SCALE: '") + s + "' is not a whole factor from 1 to " + std::to_string(MaxScale);
            return false;
        }
        scale_ = static_cast<int>(value);
    }
    if (const char* a = std::getenv("VPC_ASPECT"); a && *a) {
        if (std::strcmp(a, "4:3") == 0) aspect43_ = true;
        else if (std::strcmp(a, "1:1") != 0) {
            error = std::string("VPC_ASPECT: '") + a + "' is not 4:3 (or 1:1, square pixels)";
            return false;
        }
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the machine's own handlers end the program
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("VPC_DISPLAY=window: cannot open a window: ") + SDL_GetError();
        return false;
    }
    // The largest whole factor, up to the one asked for, whose window fits the display.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        while (scale_ > 1 && (PictureWidth * scale_ > usable.w || shownHeight(scale_, aspect43_) > usable.h)) --scale_;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    sdl_->window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    PictureWidth * scale_, shownHeight(scale_, aspect43_), 0);
    if (sdl_->window) sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, 0);
    if (sdl_->renderer)
        sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          PictureWidth, PictureHeight);
    if (!sdl_->texture) {
        error = std::string("VPC_DISPLAY=window: cannot open a window: ") + SDL_GetError();
        return false;
    }
    picture_ = std::make_unique<render::Picture>();
    pixels_.assign(static_cast<size_t>(PictureWidth) * PictureHeight, 0xFF000000u);
    SDL_StartTextInput();
    return true;
}

void WindowHost::present(pc::Machine& machine, const pc::Vga& vga) {
    // Everything the picture is made of: the registers, the 32 KB the display scans, the blink
    // counter. A frame made of the same is not drawn again.
    const render::BlinkPhase phase = render::blinkPhaseOfFrame(machine.frame());
    const uint8_t* text = machine.memory + vga.displayBase();
    std::vector<uint8_t> state(sizeof(pc::Vga) + 0x8000 + 2);
    std::memcpy(state.data(), &vga, sizeof(pc::Vga));
    std::memcpy(state.data() + sizeof(pc::Vga), text, 0x8000);
    // The blink counter counts only when something blinks: a cursor on the screen, or a
    // character with the blink bit while blinking is on.
    int column = 0, row = 0;
    bool blinking = false;
    if (vga.attribute.blinkEnabled())
        for (int i = 1; i < 0x8000 && !blinking; i += 2) blinking = text[i] & 0x80;
    state[sizeof(pc::Vga) + 0x8000] = pc::cursorPosition(vga, column, row) && phase.cursorOn;
    state[sizeof(pc::Vga) + 0x8001] = blinking && phase.charactersOn;
    if (state == shownState_) return;
    shownState_.swap(state);
    render::renderPicture(vga, machine.memory, render::activeFont(), phase, *picture_);
    render::pictureToArgb(*picture_, vga.dac, pixels_.data(), PictureWidth);
    SDL_UpdateTexture(sdl_->texture, nullptr, pixels_.data(), PictureWidth * 4);
    show();
}

void WindowHost::show() {
    SDL_RenderClear(sdl_->renderer);
    SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
    SDL_RenderPresent(sdl_->renderer);
}

void WindowHost::frameDone(pc::Machine& machine) {
    // The retrace has just latched the start address for the next frame; the frame just scanned
    // was shown from the one latched a frame earlier.
    pc::Vga scanned;
    std::memcpy(static_cast<void*>(&scanned), &machine.vga, sizeof scanned);
    scanned.latch.startAddress = scannedStart_;
    scanned.latch.bytePanning = scannedBytePanning_;
    scannedStart_ = machine.vga.latch.startAddress;
    scannedBytePanning_ = machine.vga.latch.bytePanning;
    present(machine, scanned);
    handleEvents(machine, 0);
}

void WindowHost::pollInput(pc::Machine& machine) { handleEvents(machine, 0); }

void WindowHost::waitForInput(pc::Machine& machine, int timeoutMs) {
    // Waiting for a key: the registers stand still, the picture is what the next frames show.
    present(machine, machine.vga);
    handleEvents(machine, timeoutMs < 0 ? 1000 : timeoutMs);
}

void WindowHost::feedKeys(pc::Machine& machine) {
    while (!pendingKeys_.empty() && machine.keyboard.push(pendingKeys_.front())) pendingKeys_.pop_front();
}

void WindowHost::handleEvents(pc::Machine& machine, int timeoutMs) {
    SDL_Event event;
    bool any = timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) != 0 : SDL_PollEvent(&event) != 0;
    while (any) {
        switch (event.type) {
        case SDL_QUIT:
            // Closing the window ends the program as its own end would: exit hooks, exit code 0.
            machine.requestStop(0);
            break;
        case SDL_KEYDOWN:
            if (const uint16_t k = keystrokeOfSdlKey(event.key.keysym.sym, event.key.keysym.mod)) pendingKeys_.push_back(k);
            break;
        case SDL_TEXTINPUT:
            forEachCharacter(event.text.text, [this](char32_t c) {
                if (const uint16_t k = keystrokeOfTypedCharacter(c)) pendingKeys_.push_back(k);
            });
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) show();
            break;
        default: break;
        }
        any = SDL_PollEvent(&event) != 0;
    }
    feedKeys(machine);
}

void WindowHost::childStarting(pc::Machine&) {
    // The child has the terminal the program was started from, and a program of ours opens a
    // window of its own (it inherits VPC_DISPLAY): the menu's window steps aside meanwhile.
    SDL_HideWindow(sdl_->window);
    SDL_PumpEvents();
}

void WindowHost::childEnded(pc::Machine&) {
    SDL_ShowWindow(sdl_->window);
    SDL_RaiseWindow(sdl_->window);
    // Keys typed into the window while the child ran were not for the menu.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    pendingKeys_.clear();
    shownState_.clear();
}

void WindowHost::programEnded(pc::Machine& machine, int) {
    present(machine, machine.vga);
    SDL_DestroyTexture(sdl_->texture);
    SDL_DestroyRenderer(sdl_->renderer);
    SDL_DestroyWindow(sdl_->window);
    sdl_->texture = nullptr;
    sdl_->renderer = nullptr;
    sdl_->window = nullptr;
    SDL_Quit();
}

}  // namespace frontend
