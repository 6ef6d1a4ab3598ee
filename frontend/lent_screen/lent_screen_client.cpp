#include "frontend/lent_screen/lent_screen_client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "frontend/common/keys.h"
#include "pc/child_screen/screen_channel.h"
#include "pc/child_screen/screen_wire.h"
#include "pc/host/views.h"
#include "pc/process/program_end.h"

namespace frontend {

LentScreenClient::LentScreenClient() = default;

LentScreenClient::~LentScreenClient() {
    if (channel_ >= 0) close(channel_);
}

bool LentScreenClient::configure() {
    const char* setting = std::getenv(pc::ScreenVariable);
    if (!setting || !*setting) return false;
    char* end = nullptr;
    const long fd = std::strtol(setting, &end, 10);
    const bool real = std::strcmp(end, ",real") == 0;
    const bool known = real || std::strcmp(end, ",virtual") == 0;
    // Not passed on: a program this one starts gets a screen channel of this program's.
    unsetenv(pc::ScreenVariable);
    struct stat info {};
    if (!known || fd < 3 || fd > 1 << 20 || fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode))
        return false;
    channel_ = static_cast<int>(fd);
    fcntl(channel_, F_SETFD, FD_CLOEXEC);
    realTime_ = real;
    picture_ = std::make_unique<pc::ScreenPicture>();
    wire_ = std::make_unique<uint8_t[]>(pc::ScreenWire::PictureBytes);
    return true;
}

void LentScreenClient::exchange(const pc::ScreenView& screen, pc::InputView& input, uint8_t kind, int timeoutMs) {
    if (channel_ < 0) return;
    pc::ScreenPicture& picture = *picture_;
    picture.capture(screen);
    picture.kind = static_cast<pc::ScreenPicture::Kind>(kind);
    picture.keyRoom = static_cast<uint8_t>(pc::KeyboardBuffer::Capacity - input.keyboard.count());
    picture.timeoutMs = timeoutMs;
    picture.leftCount = 0;
    uint16_t keystroke = 0;
    while (kind == pc::ScreenPicture::End && picture.leftCount < std::size(picture.left) && input.keyboard.pop(keystroke))
        picture.left[picture.leftCount++] = keystroke;
    const size_t bytes = pc::writeScreenPicture(picture, wire_.get());
    const pc::StopRequests& requests = input.program.requests();
    if (!pc::sendScreenMessage(channel_, wire_.get(), static_cast<unsigned>(bytes), requests)) return parentGone(input);
    if (kind == pc::ScreenPicture::End) return;
    pc::ScreenKeys keys;
    uint8_t wire[pc::ScreenWire::KeysBytes];
    if (!pc::receiveScreenMessage(channel_, wire, sizeof wire, requests) || !pc::readScreenKeys(wire, sizeof wire, keys))
        return parentGone(input);
    for (uint8_t i = 0; i < keys.count && i < std::size(keys.keystrokes); ++i) {
        // Ctrl-C typed as the parent's window gives it: a break, as in a terminal.
        if (keys.keystrokes[i] == key::CtrlC) input.program.requestBreak(128 + SIGINT);
        else input.keyboard.push(keys.keystrokes[i]);
    }
}

void LentScreenClient::parentGone(pc::InputView& input) {
    close(channel_);
    channel_ = -1;
    // Unless this program is ending already, it ends as on a hang-up of its terminal.
    if (!input.program.stopRequested()) input.program.requestStop(128 + SIGHUP, SIGHUP);
}

void LentScreenClient::frameDone(const pc::ScreenView& screen, pc::InputView& input) {
    exchange(screen, input, pc::ScreenPicture::Frame, 0);
}

void LentScreenClient::waitForInput(const pc::ScreenView& screen, pc::InputView& input, int timeoutMs) {
    exchange(screen, input, pc::ScreenPicture::Wait, timeoutMs);
}

void LentScreenClient::programEnded(const pc::ScreenView& screen, pc::InputView& input, int) {
    exchange(screen, input, pc::ScreenPicture::End, 0);
    if (channel_ >= 0) close(channel_);
    channel_ = -1;
}

void LentScreenClient::stopSignalled(int signo) {
    // A wait for the parent's answer ends at once: the program is to stop. (Ctrl-C is a break
    // that the program may take without ending.)
    if (signo != SIGINT && channel_ >= 0) shutdown(channel_, SHUT_RD);
}

}  // namespace frontend
