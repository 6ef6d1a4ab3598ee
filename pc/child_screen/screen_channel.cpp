#include "pc/child_screen/screen_channel.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "pc/machine.h"

namespace pc {

void ScreenPicture::capture(Machine& machine) {
    std::memcpy(biosVideo, machine.memory + BiosVideoFirst, BiosVideoBytes);
    vga = machine.vga;
    std::memcpy(text, machine.memory + machine.vga.displayBase(), TextBytes);
}

void ScreenPicture::show(Machine& machine) const {
    std::memcpy(machine.memory + BiosVideoFirst, biosVideo, BiosVideoBytes);
    machine.vga = vga;
    std::memcpy(machine.memory + machine.vga.displayBase(), text, TextBytes);
}

bool sendScreenMessage(int socket, const void* message, unsigned size) {
    for (;;) {
        const ssize_t sent = send(socket, message, size, MSG_NOSIGNAL);
        if (sent == static_cast<ssize_t>(size)) return true;
        if (sent < 0 && errno == EINTR && !machine().stopRequested()) continue;
        return false;
    }
}

bool receiveScreenMessage(int socket, void* message, unsigned size) {
    for (;;) {
        const ssize_t got = recv(socket, message, size, 0);
        if (got == static_cast<ssize_t>(size)) return true;
        if (got < 0 && errno == EINTR && !machine().stopRequested()) continue;
        return false;
    }
}

}  // namespace pc
