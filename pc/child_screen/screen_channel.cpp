/*
 * Copies a picture between a machine's megabyte and VGA and a ScreenPicture, and moves one whole
 * message over the channel socket. capture reads the text from the VGA's current display base;
 * show sets the VGA first, so that the text lands at the base of the picture shown.
 */
#include "pc/child_screen/screen_channel.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "pc/host/views.h"
#include "pc/process/stop_requests.h"

namespace pc {

void ScreenPicture::capture(const ScreenView& screen) {
    std::memcpy(biosVideo, screen.memory + BiosVideoFirst, BiosVideoBytes);
    vga = screen.vga;
    std::memcpy(text, screen.memory + screen.vga.displayBase(), TextBytes);
}

void ScreenPicture::show(uint8_t* memory, Vga& shown) const {
    std::memcpy(memory + BiosVideoFirst, biosVideo, BiosVideoBytes);
    shown = vga;
    std::memcpy(memory + shown.displayBase(), text, TextBytes);
}

// MSG_NOSIGNAL turns a gone peer into an error instead of SIGPIPE. Only an interrupt with no stop
// request pending is retried; a short send fails.
bool sendScreenMessage(int socket, const void* message, unsigned size, const StopRequests& requests) {
    for (;;) {
        const ssize_t sent = send(socket, message, size, MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(size)) return true;
        if (sent < 0 && errno == EINTR && !requests.pending()) continue;
        return false;
    }
}

// A message of any other length fails, as does 0 when the peer has closed.
bool receiveScreenMessage(int socket, void* message, unsigned size, const StopRequests& requests) {
    for (;;) {
        const ssize_t got = recv(socket, message, size, 0);
        if (got == static_cast<ssize_t>(size)) return true;
        if (got < 0 && errno == EINTR && !requests.pending()) continue;
        return false;
    }
}

}  // namespace pc
