#include "frontend/window/window.h"

#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "frontend/common/keys.h"
#include "frontend/common/utf8.h"
#include "frontend/render/font.h"
#include "frontend/render/picture.h"
#include "frontend/render/rgb.h"
#include "frontend/window/display_lost.h"
#include "frontend/window/renderer_choice.h"
#include "frontend/window/window_keys.h"
#include "pc/machine.h"
#include "pc/process/program_end.h"
#include "pc/vga/display.h"

namespace frontend {

using render::PictureHeight;
using render::PictureWidth;

namespace {

constexpr int MaxScale = 8;

// The height of the picture on the screen for a scale: 400 lines, or 540 for the 4:3 shape.
int shownHeight(int scale, bool aspect43) { return (aspect43 ? PictureWidth * 3 / 4 : PictureHeight) * scale; }

// Decodes the UTF-8 text of a text input event.
template <typename Each>
void forEachCharacter(const char* text, Each each) {
    for (std::string_view rest(text); !rest.empty();) {
        const Utf8Character c = firstUtf8Character(rest);
        if (c.status == Utf8Character::Complete) each(c.value);
        rest.remove_prefix(c.length);
    }
}

// Wakes the presenter thread from its wait for window events: a new picture, or a request.
void wakePresenter() {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

}  // namespace

// What only the presenter thread touches.
struct WindowHost::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    render::Picture picture;
    std::vector<uint32_t> pixels;

    void show() {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
};

namespace {
// The window whose presenter thread watches the X display (there is one window a process).
WindowHost* watchingWindow = nullptr;
}  // namespace

WindowHost::WindowHost() = default;

WindowHost::~WindowHost() { stopPresenter(); }

bool WindowHost::configure(const std::string& title, std::string& error) {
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
    pending_.memory.assign(pc::Machine::MemorySize, 0);
    presenter_ = std::thread(&WindowHost::presenterMain, this, title, PictureWidth, PictureHeight);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return openDone_; });
    if (!openResult_) {
        error = openError_;
        lock.unlock();
        presenter_.join();
        return false;
    }
    return true;
}

// --- The machine's side ---

void WindowHost::takeSnapshot(pc::Machine& machine) {
    const uint32_t base = machine.vga.displayBase();
    {
        std::lock_guard lock(mutex_);
        std::memcpy(static_cast<void*>(&pending_.vga), &machine.vga, sizeof(pc::Vga));
        std::memcpy(pending_.memory.data() + base, machine.memory + base, pc::Vga::TextWindowBytes);
        pending_.frame = machine.frame();
        hasPending_ = true;
    }
    wake();
}

void WindowHost::wake() {
    if (!lost_) wakePresenter();
}

void WindowHost::feedKeys(pc::Machine& machine) {
    bool closed, broken, lost;
    {
        std::lock_guard lock(mutex_);
        // Keys typed while the BIOS buffer is full are dropped, as on a PC.
        for (const uint16_t keystroke : keys_) machine.keyboard.push(keystroke);
        keys_.clear();
        closed = closed_;
        broken = broken_;
        lost = lost_;
        closed_ = broken_ = false;
    }
    // The display went away: nothing can be shown or typed any more, as when a terminal hangs up.
    if (lost) machine.requestStop(128 + SIGHUP, SIGHUP);
    // Ctrl-C as DOS passes it to the break handler; without one the program ends as on SIGINT.
    if (broken) machine.requestBreak(128 + SIGINT);
    // Closing the window ends the program as its own end would: exit hooks, exit code 0.
    if (closed) machine.requestStop(0);
}

void WindowHost::frameDone(pc::Machine& machine) {
    // The machine reports the retrace before it takes the next start address: the registers are
    // those the frame just scanned was shown with.
    takeSnapshot(machine);
    feedKeys(machine);
}

void WindowHost::pollInput(pc::Machine& machine) { feedKeys(machine); }

void WindowHost::waitForInput(pc::Machine& machine, int timeoutMs) {
    // Waiting for a key: the registers stand still, the picture is what the next frames show.
    takeSnapshot(machine);
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 1000 : timeoutMs),
                          [this] { return !keys_.empty() || closed_ || broken_ || lost_; });
    }
    feedKeys(machine);
}

void WindowHost::childStarting(pc::Machine&) {
    // The child runs on this window's screen and takes its keys; Ctrl-C is for it alone.
    std::lock_guard lock(mutex_);
    childRuns_ = true;
}

void WindowHost::childEnded(pc::Machine&) {
    std::lock_guard lock(mutex_);
    childRuns_ = false;
    keys_.clear();  // typed for the child: not for the menu
}

void WindowHost::programEnded(pc::Machine& machine, int) {
    takeSnapshot(machine);
    stopPresenter();
}

void WindowHost::stopPresenter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (!presenter_.joinable()) return;
    // A presenter that lost its display waits for good; and no thread can wait for itself.
    if (lost_ || presenter_.get_id() == std::this_thread::get_id()) {
        presenter_.detach();
        return;
    }
    wake();
    presenter_.join();
}

void WindowHost::displayLost(bool onPresenterThread) {
    lost_ = true;
    changed_.notify_all();
    // Nothing can be shown or typed any more, as when a terminal hangs up.
    if (!onPresenterThread) pc::endProgram(128 + SIGHUP, SIGHUP);
}

// --- The presenter thread ---

void WindowHost::presenterMain(std::string title, int width, int height) {
    // Signals are for the machine's thread, which acts on them at its next wait.
    sigset_t all;
    sigfillset(&all);
    for (int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fatal);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    Sdl sdl;
    // The X library's error handlers go in before SDL starts: SDL keeps the handler it finds and
    // puts it back when it quits, so a request about a window already gone (a wake-up sent while
    // the window closes) is passed over then too, instead of ending the program with status 1.
    watchingWindow = this;
    watchDisplayLoss([](bool onPresenterThread) { watchingWindow->displayLost(onPresenterThread); });
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    std::string why = ok ? "" : SDL_GetError();
    // Without a display SDL falls back on a driver that shows nothing; only asked for by name
    // (SDL_VIDEODRIVER) is it what the user wants.
    const char* driver = ok ? SDL_GetCurrentVideoDriver() : nullptr;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
        ok = false;
        why = "there is no display to show it on (DISPLAY and WAYLAND_DISPLAY are not set)";
    }
    if (ok) {
        // The largest whole factor, up to the one asked for, whose window fits the display.
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
            while (scale_ > 1 && (width * scale_ > usable.w || shownHeight(scale_, aspect43_) > usable.h)) --scale_;
        sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale_,
                                      shownHeight(scale_, aspect43_), SDL_WINDOW_HIDDEN);
        if (sdl.window) sdl.renderer = createRenderer(sdl.window);
        if (sdl.renderer)
            sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                            height);
        ok = sdl.texture != nullptr;
        if (!ok) why = SDL_GetError();
        // Shown once its renderer is chosen: choosing may replace the window underneath.
        if (ok) SDL_ShowWindow(sdl.window);
    }
    {
        std::lock_guard lock(mutex_);
        openResult_ = ok;
        if (!ok) openError_ = "VPC_DISPLAY=window: cannot open a window: " + why;
        openDone_ = true;
    }
    changed_.notify_all();
    if (ok) {
        sdl.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
        SDL_StartTextInput();
        Snapshot shown;
        shown.memory.assign(pc::Machine::MemorySize, 0);
        for (;;) {
            SDL_Event event;
            // Woken by window events and by the machine's thread (a new picture, a request); the
            // time limit only guards against a wake-up lost to a full event queue. A picture that
            // stands still costs no wake-ups.
            if (SDL_WaitEventTimeout(&event, 1000)) {
                do handleEvent(sdl, &event);
                while (SDL_PollEvent(&event));
            }
            bool draw = false;
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                if (hasPending_) {
                    std::swap(shown, pending_);
                    hasPending_ = false;
                    draw = true;
                }
            }
            if (draw) presentSnapshot(sdl, shown);
        }
    }
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    SDL_Quit();
}

void WindowHost::presentSnapshot(Sdl& sdl, const Snapshot& snapshot) {
    const pc::Vga& vga = snapshot.vga;
    const uint8_t* text = snapshot.memory.data() + vga.displayBase();
    // Everything the picture is made of: the registers, the 32 KB the display scans, and the
    // blink counter where something blinks (a cursor on the screen, or a character with the
    // blink bit while blinking is on). A frame made of the same is not drawn again.
    const render::BlinkPhase phase = render::blinkPhaseOfFrame(snapshot.frame);
    std::vector<uint8_t> state(sizeof(pc::Vga) + pc::Vga::TextWindowBytes + 2);
    std::memcpy(state.data(), &vga, sizeof(pc::Vga));
    std::memcpy(state.data() + sizeof(pc::Vga), text, pc::Vga::TextWindowBytes);
    int column = 0, row = 0;
    bool blinking = false;
    if (vga.attribute.blinkEnabled())
        for (uint32_t i = 1; i < pc::Vga::TextWindowBytes && !blinking; i += 2) blinking = text[i] & 0x80;
    state[sizeof(pc::Vga) + pc::Vga::TextWindowBytes] = pc::cursorPosition(vga, column, row) && phase.cursorOn;
    state[sizeof(pc::Vga) + pc::Vga::TextWindowBytes + 1] = blinking && phase.charactersOn;
    if (state == shownState_) return;
    shownState_.swap(state);
    render::renderPicture(vga, snapshot.memory.data(), render::activeFont(), phase, sdl.picture);
    render::pictureToArgb(sdl.picture, vga.dac, sdl.pixels.data(), PictureWidth);
    SDL_UpdateTexture(sdl.texture, nullptr, sdl.pixels.data(), PictureWidth * 4);
    sdl.show();
}

void WindowHost::handleEvent(Sdl& sdl, const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    std::vector<uint16_t> typed;
    switch (event.type) {
    case SDL_QUIT: {
        std::lock_guard lock(mutex_);
        closed_ = true;
        break;
    }
    case SDL_KEYDOWN:
        if (isBreakKey(event.key.keysym.sym, event.key.keysym.mod)) {
            std::lock_guard lock(mutex_);
            // While a child runs, the key goes to it, as a terminal's Ctrl-C reaches the command
            // alone.
            if (childRuns_) keys_.push_back(key::CtrlC);
            else broken_ = true;
            changed_.notify_all();
            break;
        }
        if (const uint16_t k = keystrokeOfSdlKey(event.key.keysym.sym, event.key.keysym.mod)) typed.push_back(k);
        break;
    case SDL_TEXTINPUT:
        forEachCharacter(event.text.text, [&typed](char32_t c) {
            if (const uint16_t k = keystrokeOfTypedCharacter(c)) typed.push_back(k);
        });
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) sdl.show();
        break;
    default: break;
    }
    if (!typed.empty()) {
        std::lock_guard lock(mutex_);
        keys_.insert(keys_.end(), typed.begin(), typed.end());
    }
    if (event.type == SDL_QUIT || !typed.empty()) changed_.notify_all();
}

}  // namespace frontend
