#include "frontend/window/x11_rows.h"

#include <SDL_syswm.h>

#include <bit>

#ifdef VPC_WINDOW_ON_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif
#ifdef VPC_WINDOW_SHARED_MEMORY
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <deque>
#endif

namespace frontend {

#ifdef VPC_WINDOW_ON_X11
#ifdef VPC_WINDOW_SHARED_MEMORY
// Rows on their way to the server through memory shared with it (MIT-SHM, where the server runs
// on this host): a request then carries where the rows are, not the rows, so that sending never
// fills the connection and never waits for the server to read it. The rows are copied into a
// ring of rows as high as the window, and the server tells when it has taken each part (a
// completion event, read without waiting when the next rows are sent); a part of the ring is
// written again only once the server is done with it. Where the ring has no room for the rows
// (the server still at rows sent before, as a whole window sent just after others) or was never
// set up, they travel in the request.
class SharedRows {
public:
    // Sets up the ring for a window of `width` x `height` on the connection; false when the
    // server cannot share memory with this process (another host, no MIT-SHM).
    bool create(Display* display, Visual* visual, int depth, int width, int height) {
        if (!XShmQueryExtension(display)) return false;
        image_ = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment_,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image_ || image_->bits_per_pixel != 32) return destroy(display), false;
        const size_t bytes = static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(image_->height);
        segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment_.shmid < 0) return destroy(display), false;
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
            segment_.shmaddr = image_->data = nullptr;
            return destroy(display), false;
        }
        segment_.readOnly = True;
        // A server that cannot reach the memory (one on another host behind a forwarded
        // connection) answers the attach with an error: caught here, then the handler before.
        attachFailed = false;
        const XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) {
            attachFailed = true;
            return 0;
        });
        const bool attached = XShmAttach(display, &segment_) && (XSync(display, False), !attachFailed);
        XSetErrorHandler(before);
        // Marked for removal now: it goes once both sides have let go of it, however this ends.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (!attached) return destroy(display), false;
        attached_ = true;
        return true;
    }
    // Lets go of the ring, once the server has when `connected` (closing the connection lets go
    // of it on the server's side too).
    void destroy(Display* display, bool connected = true) {
        if (attached_ && connected) {
            XShmDetach(display, &segment_);
            XSync(display, False);
        }
        attached_ = false;
        if (segment_.shmaddr) shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        if (image_) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        image_ = nullptr;
        inFlight_.clear();
    }
    bool fits(int width, int height) const { return image_ && width <= image_->width && height <= image_->height; }

    // Sends the rows through the ring; false when it has no room for them now (nothing sent).
    bool send(Display* display, Window window, GC gc, const SDL_Surface* pixels, int x, int y, int width, int height) {
        if (!image_ || x + width > image_->width || height > image_->height) return false;
        takeCompletions(display);
        int at = next_;
        if (at + height > image_->height) at = 0;
        for (const Part& part : inFlight_)
            if (at < part.first + part.count && part.first < at + height) return false;
        const auto* from = static_cast<const char*>(pixels->pixels) + 4 * static_cast<size_t>(x);
        char* to = image_->data + 4 * static_cast<size_t>(x);
        const auto fromPitch = static_cast<size_t>(pixels->pitch), toPitch = static_cast<size_t>(image_->bytes_per_line);
        for (int row = 0; row < height; ++row)
            std::memcpy(to + static_cast<size_t>(at + row) * toPitch, from + static_cast<size_t>(y + row) * fromPitch,
                        4 * static_cast<size_t>(width));
        // The server says when it has taken them (True: a completion event).
        inFlight_.push_back({at, height, NextRequest(display)});
        XShmPutImage(display, window, gc, image_, x, at, x, y, static_cast<unsigned>(width),
                     static_cast<unsigned>(height), True);
        next_ = at + height;
        return true;
    }

private:
    struct Part {
        int first, count;       // the ring's rows
        unsigned long request;  // the request that sends them
    };
    // Reads the events that have come (completions, and errors of this connection's requests)
    // without waiting: the parts whose requests the server has dealt with are free again.
    void takeCompletions(Display* display) {
        while (XEventsQueued(display, QueuedAfterReading) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        const unsigned long done = LastKnownRequestProcessed(display);
        while (!inFlight_.empty() && inFlight_.front().request <= done) inFlight_.pop_front();
    }

    static inline bool attachFailed = false;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool attached_ = false;
    int next_ = 0;
    std::deque<Part> inFlight_;
};
#else
// Without the X extension library the rows always travel in the request.
class SharedRows {
public:
    bool create(Display*, Visual*, int, int, int) { return false; }
    void destroy(Display*, bool = true) {}
    bool fits(int, int) const { return false; }
    bool send(Display*, Window, GC, const SDL_Surface*, int, int, int, int) { return false; }
};
#endif

struct X11Rows::X {
    Display* display = nullptr;  // the connection of its own
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool unobscured = false;  // as the last visibility event on SDL's connection told
    bool sharing = true;      // shared memory not found wanting yet
    SharedRows shared;
};

X11Rows::X11Rows() = default;

X11Rows::~X11Rows() {
    if (!x_) return;
    x_->shared.destroy(x_->display, false);
    if (x_->gc) XFreeGC(x_->display, x_->gc);
    XCloseDisplay(x_->display);
}

bool X11Rows::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* sdlDisplay = info.info.x11.display;
    const Window id = info.info.x11.window;
    XWindowAttributes sdlView{};
    if (!XGetWindowAttributes(sdlDisplay, id, &sdlView) || sdlView.depth < 24) return false;
    auto x = std::make_unique<X>();
    x->display = XOpenDisplay(DisplayString(sdlDisplay));
    if (!x->display) return false;
    x->window = id;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x->display, id, &attributes)) {
        XCloseDisplay(x->display);
        return false;
    }
    x->visual = attributes.visual;
    x->depth = attributes.depth;
    // No exposure events for each move (one a frame would wake the window's thread): a move is
    // made only while the window is wholly visible, which the visibility events tell.
    XGCValues values{};
    values.graphics_exposures = False;
    x->gc = XCreateGC(x->display, id, GCGraphicsExposures, &values);
    XSelectInput(sdlDisplay, id, sdlView.your_event_mask | VisibilityChangeMask);
    XFlush(sdlDisplay);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    x_ = std::move(x);
    return true;
}

bool X11Rows::opened() const { return x_ != nullptr; }

bool X11Rows::usable() const { return x_ && x_->unobscured; }

void X11Rows::windowEvent(const SDL_SysWMmsg* message) {
    if (!x_ || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type == VisibilityNotify && event.xvisibility.window == x_->window)
        x_->unobscured = event.xvisibility.state == VisibilityUnobscured;
    else if (event.type == UnmapNotify && event.xunmap.window == x_->window)
        x_->unobscured = false;
}

void X11Rows::move(int x, int fromY, int toY, int width, int height) {
    XCopyArea(x_->display, x_->window, x_->window, x_->gc, x, fromY, static_cast<unsigned>(width),
              static_cast<unsigned>(height), x, toY);
}

void X11Rows::send(SDL_Surface* pixels, int x, int y, int width, int height) {
    // The ring is made for the window's size, and anew when the window has outgrown it.
    if (x_->sharing && !x_->shared.fits(pixels->w, pixels->h)) {
        x_->shared.destroy(x_->display);
        x_->sharing = x_->shared.create(x_->display, x_->visual, x_->depth, pixels->w, pixels->h);
    }
    if (x_->sharing && x_->shared.send(x_->display, x_->window, x_->gc, pixels, x, y, width, height)) return;
    XImage* image = XCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, 0,
                                 static_cast<char*>(pixels->pixels), static_cast<unsigned>(pixels->w),
                                 static_cast<unsigned>(pixels->h), 32, pixels->pitch);
    if (!image) return;
    // The pixels are 32-bit values in the host's byte order; the X library swaps them for a
    // server of the other order.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(x_->display, x_->window, x_->gc, image, x, y, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;  // the window's pixels stay SDL's
    XDestroyImage(image);
}

void X11Rows::flush() { XFlush(x_->display); }
#else
struct X11Rows::X {};
X11Rows::X11Rows() = default;
X11Rows::~X11Rows() = default;
bool X11Rows::open(SDL_Window*) { return false; }
bool X11Rows::opened() const { return false; }
bool X11Rows::usable() const { return false; }
void X11Rows::windowEvent(const SDL_SysWMmsg*) {}
void X11Rows::move(int, int, int, int, int) {}
void X11Rows::send(SDL_Surface*, int, int, int, int) {}
void X11Rows::flush() {}
#endif

}  // namespace frontend
