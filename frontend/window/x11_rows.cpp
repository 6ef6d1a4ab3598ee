#include "frontend/window/x11_rows.h"

#include <SDL_syswm.h>

#include <bit>

#ifdef VPC_WINDOW_ON_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace frontend {

#ifdef VPC_WINDOW_ON_X11
struct X11Rows::X {
    Display* display = nullptr;  // the connection of its own
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool unobscured = false;  // as the last visibility event on SDL's connection told
};

X11Rows::X11Rows() = default;

X11Rows::~X11Rows() {
    if (!x_) return;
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
