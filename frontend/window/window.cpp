#include "frontend/window/window.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/common/keys.h"
#include "frontend/common/utf8.h"
#include "frontend/render/argb_frame.h"
#include "frontend/render/font.h"
#include "frontend/render/picture.h"
#include "frontend/window/display_lost.h"
#include "frontend/window/picture_area.h"
#include "frontend/window/renderer_choice.h"
#include "frontend/window/scaled_rows.h"
#include "frontend/window/window_keys.h"
#include "frontend/window/x11_rows.h"
#include "pc/clock/frame_clock.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "pc/process/program_end.h"
#include "pc/vga/display.h"

namespace frontend {

using render::PictureHeight;
using render::PictureWidth;

namespace {

constexpr int MaxScale = 8;
// One frame of the VGA's clock: the window shows at most one new picture in each.
constexpr std::chrono::nanoseconds FramePeriod(pc::timing::DotsPerFrame * 1'000'000'000 / pc::timing::DotsPerSecond);

// Decodes the UTF-8 text of a text input event.
template <typename Each>
void forEachCharacter(const char* text, Each each) {
    for (std::string_view rest(text); !rest.empty();) {
        const Utf8Character c = firstUtf8Character(rest);
        if (c.status == Utf8Character::Complete) each(c.value);
        rest.remove_prefix(c.length);
    }
}

// Whether a SIGPIPE waits on this thread itself, as a failed write raises it (one sent to the
// process from outside waits on the process).
bool pipeSignalOnThisThread() {
    std::FILE* status = std::fopen("/proc/thread-self/status", "r");
    if (!status) return false;
    unsigned long long pending = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "SigPnd: %llx", &pending) == 1) break;
    std::fclose(status);
    return (pending >> (SIGPIPE - 1)) & 1;
}

// SIGPIPE held on the machine's thread while it sends rows to the X server. A write to a server
// that is gone raises SIGPIPE on the writing thread, which would end the program as a broken
// pipe; the loss is the X library's to report (its handler ends the program as a hang-up). One
// that the writes raised is taken before SIGPIPE is let through again; one sent to the process
// from outside in the meantime comes through then.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
    }
    ~PipeSignalHeld() {
        if (sigismember(&before_, SIGPIPE)) return;
        sigset_t pending;
        if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) && pipeSignalOnThisThread()) {
            const timespec now{};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_, before_;
};

// Wakes the presenter thread from its wait for window events: a new picture, or a request.
void wakePresenter() {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

}  // namespace

// The window and its drawing. The presenter thread alone makes SDL calls; the window's own pixels,
// the frame and the X rows are also drawn and sent on the machine's thread (showChangedRows), and
// are touched only under WindowHost::drawing_.
struct WindowHost::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool ownPixels = false;            // drawn into the window's own pixels, not by a renderer
    SDL_Surface* pixels = nullptr;     // those pixels, while the window keeps its size
    bool stale = false;                // rows of them were moved by the X server, not in them
    X11Rows x11;                       // moving and sending rows on X
    render::ArgbFrame frame;
    bool aspect43 = false;

    // Shows the picture after its rows `first` to `last` changed (all of them: 0 to 399).
    void show(int first = 0, int last = PictureHeight - 1) {
        if (ownPixels) showInOwnPixels(first, last);
        else if (renderer) showWithRenderer(first, last);
    }
    // The window's own pixels hold what was shown: only the rows of the changed picture rows are
    // drawn again and sent; the bars only when the window's size changed.
    void showInOwnPixels(int first, int last) {
        if (!pixels) {
            pixels = SDL_GetWindowSurface(window);
            if (!pixels) return;
            SDL_FillRect(pixels, nullptr, 0);
            drawRows(pictureArea(pixels->w, pixels->h, aspect43), 0, PictureHeight - 1);
            stale = false;
            return sendWhole();
        }
        showChangedRows(first, last);
    }
    // Whether the machine's thread may show a picture itself: the window's own pixels are there
    // and go to the X server on the rows' connection (no SDL call is needed).
    bool canShowHere() const { return ownPixels && pixels && x11.opened(); }
    // Draws and sends the window rows of the picture rows `first` to `last`, moving rows where the
    // picture moved. On either thread where canShowHere() holds.
    void showChangedRows(int first, int last) {
        const PictureArea area = pictureArea(pixels->w, pixels->h, aspect43);
        if (moveRows(area, first, last)) return;
        const WindowRows rows = drawRows(area, first, last);
        if (rows.count == 0) return;
        if (x11.opened()) {
            x11.send(pixels, area.x, rows.first, area.width, rows.count);
            x11.flush();
        } else {
            const SDL_Rect changed{area.x, rows.first, area.width, rows.count};
            SDL_UpdateWindowSurfaceRects(window, &changed, 1);
        }
    }
    // The window's own pixels, bars and all.
    void sendWhole() {
        if (!x11.opened()) {
            SDL_UpdateWindowSurface(window);
            return;
        }
        x11.send(pixels, 0, 0, pixels->w, pixels->h);
        x11.flush();
    }
    WindowRows drawRows(const PictureArea& area, int first, int last) {
        if (SDL_MUSTLOCK(pixels)) SDL_LockSurface(pixels);
        const WindowRows rows = drawScaledRows(frame.lines(), first, last, static_cast<uint32_t*>(pixels->pixels),
                                               pixels->pitch / 4, area);
        if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
        return rows;
    }
    // Where the picture moved as one (rows that hold other rows of the frame before, all by the
    // same distance; the others drawn anew or as they were) and the window shows each picture row
    // as a whole number of its rows, the X server moves the rows the window shows and only the
    // rows drawn anew are drawn and sent. The moved rows of the window's own pixels are then not
    // brought up to date (`stale`): they are drawn when the window must be shown whole again.
    // False when this cannot be done here.
    bool moveRows(const PictureArea& area, int first, int last) {
        const int factor = area.height / PictureHeight;
        if (!x11.usable() || factor == 0 || area.height != factor * PictureHeight) return false;
        int movedFirst = -1, movedLast = -1, shift = 0;
        for (int y = first; y <= last; ++y) {
            const int from = frame.cameFrom(y);
            if (from < 0 || from == y) continue;
            if (movedFirst < 0) shift = from - y, movedFirst = y;
            else if (from - y != shift || y != movedLast + 1) return false;
            movedLast = y;
        }
        if (movedFirst < 0) return false;
        x11.move(area.x, area.y + (movedFirst + shift) * factor, area.y + movedFirst * factor, area.width,
                 (movedLast - movedFirst + 1) * factor);
        for (int y = first; y <= last; ++y) {
            if (frame.cameFrom(y) >= 0) continue;
            int end = y;
            while (end < last && frame.cameFrom(end + 1) < 0) ++end;
            const WindowRows rows = drawRows(area, y, end);
            if (rows.count > 0) x11.send(pixels, area.x, rows.first, area.width, rows.count);
            y = end;
        }
        x11.flush();
        stale = true;
        return true;
    }
    // The picture in the middle of the window, as large as fits sharply, black around it.
    void showWithRenderer(int first, int last) {
        void* locked = nullptr;
        int pitch = 0;
        const SDL_Rect rows{0, first, PictureWidth, last - first + 1};
        if (last >= first && SDL_LockTexture(texture, &rows, &locked, &pitch) == 0) {
            for (int y = first; y <= last; ++y)
                std::memcpy(static_cast<uint8_t*>(locked) + static_cast<size_t>(y - first) * static_cast<size_t>(pitch),
                            frame.line(y), PictureWidth * sizeof(uint32_t));
            SDL_UnlockTexture(texture);
        }
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const PictureArea area = pictureArea(width, height, aspect43);
        const SDL_Rect where{area.x, area.y, area.width, area.height};
        // The bars: above, below, left and right of the picture (clearing the whole window would
        // cost as much again as drawing the picture).
        const SDL_Rect bars[] = {{0, 0, width, area.y},
                                 {0, area.y + area.height, width, height - area.y - area.height},
                                 {0, area.y, area.x, area.height},
                                 {area.x + area.width, area.y, width - area.x - area.width, area.height}};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
        SDL_RenderFillRects(renderer, bars, 4);
        SDL_RenderCopy(renderer, texture, nullptr, &where);
        SDL_RenderPresent(renderer);
    }
    // A new size needs new pixels, drawn whole.
    void resized() {
        pixels = nullptr;
        show();
    }
    // An exposed window shows what it holds, its own pixels brought up to date first.
    void exposed() {
        if (!ownPixels || !pixels) return show();
        if (stale) drawRows(pictureArea(pixels->w, pixels->h, aspect43), 0, PictureHeight - 1);
        stale = false;
        sendWhole();
    }
    void toggleFullScreen() {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        resized();
    }
};

namespace {

// A host setting as a message shows it: bytes that are not printable ASCII as "?".
std::string printable(const char* setting) {
    std::string text(setting);
    for (char& c : text)
        if (c < 0x20 || c > 0x7E) c = '?';
    return text;
}

// Why no display could be opened: the displays named, or that none is.
std::string noDisplay() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            named += std::string(named.empty() ? "" : ", ") + variable + "='" + printable(value) + "'";
    if (named.empty()) return "there is no display to show it on (DISPLAY and WAYLAND_DISPLAY are not set)";
    return "the display cannot be opened (" + named + ")";
}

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
    pending_.memory.assign(MemoryBytes, 0);
    shown_.memory.assign(MemoryBytes, 0);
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

void WindowHost::takeSnapshot(const pc::ScreenView& screen) {
    pc::PictureChanges& changes = screen.picture;
    const uint64_t picture = changes.look();
    const uint64_t frame = screen.frame();
    const uint32_t base = screen.vga.displayBase();
    {
        std::lock_guard lock(mutex_);
        // A picture handed over at an earlier retrace and not shown yet: the program has not
        // waited since, and the presenter is to show it now.
        const bool late = showsHere_ && hasPending_ && pending_.frame != frame;
        if (picture == handedOver_.generation &&
            (!changes.blinks() || render::blinkPhaseOfFrame(frame) == render::blinkPhaseOfFrame(handedOver_.frame))) {
            // The picture handed over last, and the blink counter changes nothing on it: nothing
            // new to draw.
            if (!late) return;
        } else {
            copyIntoPending(screen, picture, frame, base);
            hasPending_ = true;
            // Shown on this thread once the program waits (showHere).
            if (showsHere_ && !late) return;
        }
    }
    wake();
}

void WindowHost::copyIntoPending(const pc::ScreenView& screen, uint64_t picture, uint64_t frame, uint32_t base) {
    // The registers, and the blocks of text memory that changed since the pending snapshot was
    // taken (the pending and the shown snapshot take turns).
    pending_.vga = screen.vga;
    for (int block = 0; block < pc::PictureChanges::Blocks; ++block) {
        if (pending_.base == base && screen.picture.blockChangedAt(block) <= pending_.generation) continue;
        const uint32_t at = base + static_cast<uint32_t>(block) * pc::PictureChanges::BlockBytes;
        std::memcpy(pending_.memory.data() + at, screen.memory + at, pc::PictureChanges::BlockBytes);
    }
    pending_.base = base;
    pending_.generation = picture;
    pending_.frame = frame;
    handedOver_ = {picture, frame};
}

void WindowHost::idle(const pc::ScreenView& screen, int64_t nanoseconds) {
    // Long enough to draw in: a wait for the next retrace or a delay, not a moment between two
    // edges of the same blank.
    if (nanoseconds >= 2'000'000) showHere(screen);
}

void WindowHost::showHere(const pc::ScreenView& screen) {
    if (!showsHere_ || lost_) return;
    {
        std::unique_lock draw(drawing_, std::try_to_lock);
        const bool here = draw.owns_lock() && sdl_ && sdl_->canShowHere();
        bool taken = false;
        {
            std::lock_guard lock(mutex_);
            if (!hasPending_) return;
            // At most one picture a frame here: one that comes faster is the presenter's, which
            // shows it a frame later.
            if (here && shownHereInFrame_ != screen.frame()) {
                std::swap(shown_, pending_);
                hasPending_ = false;
                taken = true;
            }
        }
        if (taken) {
            shownHereInFrame_ = screen.frame();
            const PipeSignalHeld held;
            presentSnapshot(*sdl_, shown_);
            return;
        }
    }
    // The presenter draws now, or the window cannot be drawn here (being resized), or a picture
    // was shown here in this frame already: the presenter shows it.
    wake();
}

void WindowHost::wake() {
    if (!lost_) wakePresenter();
}

void WindowHost::feedKeys(pc::InputView& input) {
    bool closed, broken, lost;
    {
        std::lock_guard lock(mutex_);
        // Keys typed while the BIOS buffer is full are dropped, as on a PC.
        for (const uint16_t keystroke : keys_) input.keyboard.push(keystroke);
        keys_.clear();
        closed = closed_;
        broken = broken_;
        lost = lost_;
        closed_ = broken_ = false;
    }
    // The display went away: nothing can be shown or typed any more, as when a terminal hangs up.
    if (lost) input.program.requestStop(128 + SIGHUP, SIGHUP);
    // Ctrl-C as DOS passes it to the break handler; without one the program ends as on SIGINT.
    if (broken) input.program.requestBreak(128 + SIGINT);
    // Closing the window ends the program as its own end would: exit hooks, exit code 0.
    if (closed) input.program.requestStop(0);
}

void WindowHost::frameDone(const pc::ScreenView& screen, pc::InputView& input) {
    // The machine reports the retrace before it takes the next start address: the registers are
    // those the frame just scanned was shown with.
    takeSnapshot(screen);
    feedKeys(input);
}

void WindowHost::pollInput(pc::InputView& input) { feedKeys(input); }

void WindowHost::waitForInput(const pc::ScreenView& screen, pc::InputView& input, int timeoutMs) {
    // Waiting for a key: the registers stand still, the picture is what the next frames show.
    takeSnapshot(screen);
    showHere(screen);
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 1000 : timeoutMs),
                          [this] { return !keys_.empty() || closed_ || broken_ || lost_; });
    }
    feedKeys(input);
}

void WindowHost::childStarting(const pc::ScreenView&) {
    // The child runs on this window's screen and takes its keys; Ctrl-C is for it alone.
    std::lock_guard lock(mutex_);
    childRuns_ = true;
}

void WindowHost::childEnded(const pc::ScreenView&) {
    std::lock_guard lock(mutex_);
    childRuns_ = false;
    keys_.clear();  // typed for the child: not for the menu
}

void WindowHost::programEnded(const pc::ScreenView& screen, pc::InputView&, int) {
    takeSnapshot(screen);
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
    keepSignalsForTheMachine();
    Sdl sdl;
    std::string why;
    const bool ok = openWindow(sdl, title, width, height, why);
    tellOpened(ok, why);
    if (ok) presentUntilStopped(sdl);
    closeWindow(sdl);
}

void WindowHost::keepSignalsForTheMachine() {
    // Signals are for the machine's thread, which acts on them at its next wait.
    sigset_t all;
    sigfillset(&all);
    for (int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fatal);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

bool WindowHost::openWindow(Sdl& sdl, const std::string& title, int width, int height, std::string& why) {
    // The X library's error handlers go in before SDL starts: SDL keeps the handler it finds and
    // puts it back when it quits, so a request about a window already gone (a wake-up sent while
    // the window closes) is passed over then too, instead of ending the program with status 1.
    displayWatch_.start([this](bool onPresenterThread) { displayLost(onPresenterThread); });
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // SDL tries every driver it has, and the one for a display that is not there talks on
    // standard error (Wayland's library about XDG_RUNTIME_DIR) before our own message. The
    // user's choice (SDL_VIDEODRIVER) stands; otherwise Wayland is tried only where
    // WAYLAND_DISPLAY names one.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(asked && *asked) && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = asked && *asked ? SDL_GetError() : noDisplay();
        return false;
    }
    // Without a display SDL falls back on a driver that shows nothing; only asked for by name
    // (SDL_VIDEODRIVER) is it what the user wants.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
        why = noDisplay();
        return false;
    }
    // The largest whole factor, up to the one asked for, whose window fits the display.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        while (scale_ > 1 && (width * scale_ > usable.w || pictureShapeHeight(aspect43_) * scale_ > usable.h)) --scale_;
    sdl.aspect43 = aspect43_;
    sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale_,
                                  pictureShapeHeight(aspect43_) * scale_, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (sdl.window) {
        const WindowDrawing drawing = chooseDrawing(sdl.window);
        sdl.renderer = drawing.renderer;
        sdl.ownPixels = drawing.ownPixels;
        if (sdl.ownPixels) sdl.x11.open(sdl.window);
    }
    if (sdl.renderer)
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (sdl.texture == nullptr && !sdl.ownPixels) {
        why = SDL_GetError();
        return false;
    }
    // Shown once its renderer is chosen: choosing may replace the window underneath.
    SDL_ShowWindow(sdl.window);
    return true;
}

void WindowHost::tellOpened(bool ok, const std::string& why) {
    {
        std::lock_guard lock(mutex_);
        openResult_ = ok;
        if (!ok) openError_ = "VPC_DISPLAY=window: cannot open a window: " + why;
        openDone_ = true;
    }
    changed_.notify_all();
}

void WindowHost::presentUntilStopped(Sdl& sdl) {
    SDL_StartTextInput();
    {
        std::lock_guard draw(drawing_);
        sdl_ = &sdl;
    }
    showsHere_ = sdl.ownPixels && sdl.x11.opened();
    // At most one picture a frame of the VGA's clock, with a frame's slack for a wake-up that
    // came late: pictures that come faster (a program waiting for keys again and again) wait.
    double frames = 1;
    auto counted = std::chrono::steady_clock::now();
    for (;;) {
        SDL_Event event;
        // Woken by window events and by the machine's thread (a new picture, a request); the
        // time limit only guards against a wake-up lost to a full event queue. A picture that
        // stands still costs no wake-ups.
        if (SDL_WaitEventTimeout(&event, 1000)) {
            std::lock_guard draw(drawing_);
            do handleEvent(sdl, &event);
            while (SDL_PollEvent(&event));
        }
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            if (!hasPending_) continue;
        }
        const auto now = std::chrono::steady_clock::now();
        frames = std::min(2.0, frames + std::chrono::duration<double>(now - counted) / FramePeriod);
        counted = now;
        if (frames < 1) {
            std::this_thread::sleep_for(std::chrono::duration<double>((1 - frames) * FramePeriod));
            frames = 1;
            counted = std::chrono::steady_clock::now();
        }
        std::lock_guard draw(drawing_);
        {
            // The machine's thread may have shown it meanwhile.
            std::lock_guard lock(mutex_);
            if (!hasPending_) continue;
            std::swap(shown_, pending_);
            hasPending_ = false;
        }
        if (presentSnapshot(sdl, shown_)) frames -= 1;
    }
}

void WindowHost::closeWindow(Sdl& sdl) {
    showsHere_ = false;
    {
        std::lock_guard draw(drawing_);
        sdl_ = nullptr;
    }
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    SDL_Quit();
}

bool WindowHost::presentSnapshot(Sdl& sdl, const Snapshot& snapshot) {
    const render::BlinkPhase phase = render::blinkPhaseOfFrame(snapshot.frame);
    if (!sdl.frame.update(snapshot.vga, snapshot.memory.data(), render::activeFont(), phase)) return false;
    sdl.show(sdl.frame.firstChanged(), sdl.frame.lastChanged());
    return true;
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
        if (isFullScreenKey(event.key.keysym.sym, event.key.keysym.mod)) {
            if (!event.key.repeat) sdl.toggleFullScreen();
            break;
        }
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
    case SDL_SYSWMEVENT: sdl.x11.windowEvent(event.syswm.msg); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) sdl.resized();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) sdl.exposed();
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
