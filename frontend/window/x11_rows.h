// The window's changed rows sent to an X server without a wait: where the picture moved (a view
// scrolled by a scan line moves every row), the server moves the rows the window already shows
// (CopyArea), and only the rows drawn anew travel. To a server on this host they go through memory
// shared with it (MIT-SHM), so that the request is small whatever the rows, and neither a glide of
// many scan lines a frame nor a whole picture drawn anew waits for the server to read them; to
// another they go as a plain image in the request. Nothing waits for the server's answer, so a
// glide costs no wake-up for it. The server can move only what the window shows whole: while
// another window covers part of it, nothing is moved (usable() says so).
//
// The rows travel on an X connection of their own, not SDL's: the machine's thread may send them
// while the window's thread waits for SDL's events, and a request of the one thread never reads
// the other's events off the shared connection. Every picture of the window goes this way, so the
// server carries out moves and rows in the order they were sent. One thread at a time.
#pragma once
#include <SDL.h>

#include <memory>

namespace frontend {

class X11Rows {
public:
    X11Rows();
    ~X11Rows();
    X11Rows(const X11Rows&) = delete;
    X11Rows& operator=(const X11Rows&) = delete;

    // Opens the connection to the window's X server and asks SDL's for the window's visibility;
    // false when the window is not on X (or the connection cannot be had).
    bool open(SDL_Window* window);
    // Whether rows can be sent: the connection is open.
    bool opened() const;
    // Whether rows can be moved now: the connection is open and nothing covers the window.
    bool usable() const;
    // A window event as SDL passes it on (SDL_SYSWMEVENT): follows whether the window is covered.
    void windowEvent(const SDL_SysWMmsg* message);
    // Moves `height` window rows from `fromY` to `toY`, `width` pixels from column `x`.
    void move(int x, int fromY, int toY, int width, int height);
    // Sends the window rows `y` to `y + height - 1`, `width` pixels from column `x`, of `pixels`
    // (the window's own pixels, 32 bits each).
    void send(SDL_Surface* pixels, int x, int y, int width, int height);
    // The requests go out; none is waited for.
    void flush();

private:
    struct X;
    std::unique_ptr<X> x_;
};

}  // namespace frontend
