#include "pc/child_screen/child_on_screen.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/child_screen/child_ends.h"
#include "pc/child_screen/console_screen.h"
#include "pc/child_screen/screen_channel.h"
#include "pc/child_screen/screen_wire.h"
#include "pc/clock/frame_clock.h"
#include "pc/process/exec_report.h"
#include "pc/process/job_control.h"
#include "pc/process/signals.h"
#include "pc/process/stop_requests.h"

namespace pc {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto FrameTime = std::chrono::nanoseconds(1'000'000'000LL * timing::DotsPerFrame / timing::DotsPerSecond);
// The longest the host waits at a time while a child waits for a key or draws its next frame:
// a child that has died or hung up is noticed within it.
constexpr int SliceMs = 100;

// The run of one child: what its terminal writes, what its screen channel sends, and the frames.
class Loan {
public:
    Loan(MachineScreen& machine, HostDisplay& display, HostInput& input, ChildEnds& ends, pid_t child)
        : m_(machine), display_(display), input_(input), ends_(ends), child_(child), console_(machine.bios, machine.vga),
          picture_(std::make_unique<ScreenPicture>()),
          wire_(std::make_unique<uint8_t[]>(ScreenWire::PictureBytes + 1)) {}

    // Until the child has ended; its wait status.
    int run();

private:
    void readTerminal();
    void readChannel(bool childAlive);
    void closeChannel();
    void answer();
    void nextFrame();
    void keysToTerminal();
    void drain();
    // Puts keys in the keyboard buffer ahead of those it holds (as many as it takes).
    void putInFront(const uint16_t* keys, int count);

    MachineScreen& m_;
    HostDisplay& display_;
    HostInput& input_;
    ChildEnds& ends_;
    pid_t child_;
    ConsoleScreen console_;
    std::unique_ptr<ScreenPicture> picture_;
    std::unique_ptr<uint8_t[]> wire_;  // a picture as received, one byte more to see a longer one
    bool hungUp_ = false;   // no one holds the child's end of the terminal any more
    bool lent_ = false;     // a program of this machine has the screen
    bool waiting_ = false;  // it waits for keys: the answer is due when they come
    int keyRoom_ = 0;
    // The keys the menu had not read yet when the child started: they stay the menu's, as they do
    // when a command runs on the host's terminal, and are in its buffer again when the child ends.
    uint16_t typedAhead_[KeyboardBuffer::Capacity] = {};
    int typedAheadCount_ = 0;
    Clock::time_point waitEnd_{};
    bool waitEnds_ = false;
    Clock::time_point frameDue_ = Clock::now() + FrameTime;
};

int Loan::run() {
    console_.load();
    while (typedAheadCount_ < KeyboardBuffer::Capacity && m_.keyboard.pop(typedAhead_[typedAheadCount_])) ++typedAheadCount_;
    int status = 0;
    for (;;) {
        if (m_.requests.pending()) {
            // The child ends first, as with a closed terminal; this program after it.
            kill(-child_, SIGHUP);
            status = endJob(child_);
            break;
        }
        const pid_t got = waitpid(child_, &status, WNOHANG);
        if (got == child_ || (got < 0 && errno != EINTR)) {
            drain();
            break;
        }
        if (waiting_) {
            int slice = SliceMs;
            if (waitEnds_)
                slice = static_cast<int>(std::clamp<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(waitEnd_ - Clock::now()).count(), 0, SliceMs));
            input_.waitForInput(m_.screen, m_.input, slice);
            if (!m_.keyboard.empty() || (waitEnds_ && Clock::now() >= waitEnd_)) answer();
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (!hungUp_) fds[count++] = {ends_.master, POLLIN, 0};
        if (ends_.channel >= 0) fds[count++] = {ends_.channel, POLLIN, 0};
        auto timeoutMs = [this] {
            if (waiting_) return 0;
            if (lent_) return SliceMs;
            return static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(frameDue_ - Clock::now()).count() + 1));
        };
        // The time until the next frame or message is the program's wait: the display may show
        // the picture in it.
        if (const int idle = timeoutMs(); idle > 0) display_.idle(m_.screen, static_cast<int64_t>(idle) * 1'000'000);
        const int timeout = timeoutMs();
        if (poll(fds, count, timeout) > 0) {
            for (nfds_t i = 0; i < count; ++i) {
                if (!fds[i].revents) continue;
                if (fds[i].fd == ends_.master) readTerminal();
                else if (fds[i].fd == ends_.channel) readChannel(true);
            }
        } else if (lent_ && !waiting_) {
            // A program of ours that sends no frame (stopped, or busy): the display still takes
            // its input, so that closing the window is seen.
            input_.pollInput(m_.input);
        }
        if (!lent_ && Clock::now() >= frameDue_) {
            frameDue_ = std::max(frameDue_ + FrameTime, Clock::now());
            if (m_.clock.real()) m_.clock.sync();
            else nextFrame();
            input_.pollInput(m_.input);
            keysToTerminal();
        }
    }
    putInFront(typedAhead_, typedAheadCount_);
    return status;
}

void Loan::putInFront(const uint16_t* keys, int count) {
    uint16_t later[KeyboardBuffer::Capacity];
    int laterCount = 0;
    while (laterCount < KeyboardBuffer::Capacity && m_.keyboard.pop(later[laterCount])) ++laterCount;
    for (int i = 0; i < count; ++i) m_.keyboard.push(keys[i]);
    for (int i = 0; i < laterCount; ++i) m_.keyboard.push(later[i]);
}

void Loan::readTerminal() {
    char buffer[16384];
    for (int chunks = 0; chunks < 16 && !hungUp_; ++chunks) {
        const ssize_t got = read(ends_.master, buffer, sizeof buffer);
        if (got > 0) {
            console_.write(std::string_view(buffer, static_cast<size_t>(got)));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        // Every holder of the terminal has closed it (EIO): the child hung it up. The terminal is
        // kept (closing it would hang up the child's session) but no longer read.
        hungUp_ = true;
        return;
    }
}

void Loan::readChannel(bool childAlive) {
    ScreenPicture& picture = *picture_;
    const ssize_t got = recv(ends_.channel, wire_.get(), ScreenWire::PictureBytes + 1, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // A program of another format, or its end gone: the screen is the console's again.
    if (got <= 0 || !readScreenPicture(wire_.get(), static_cast<size_t>(got), picture)) {
        closeChannel();
        return;
    }
    picture.show(m_.memory, m_.vga);
    switch (picture.kind) {
    case ScreenPicture::Frame:
        lent_ = true;
        console_.setShown(false);
        nextFrame();
        input_.pollInput(m_.input);
        keyRoom_ = picture.keyRoom;
        if (childAlive) answer();
        break;
    case ScreenPicture::Wait:
        lent_ = true;
        console_.setShown(false);
        keyRoom_ = picture.keyRoom;
        waiting_ = childAlive;
        waitEnds_ = picture.timeoutMs >= 0;
        waitEnd_ = Clock::now() + std::chrono::milliseconds(picture.timeoutMs);
        break;
    case ScreenPicture::End: {
        // What it leaves on the screen stays, and the console goes on from there; the keys it
        // did not read come before those typed since.
        putInFront(picture.left, std::min<int>(picture.leftCount, static_cast<int>(std::size(picture.left))));
        lent_ = false;
        waiting_ = false;
        console_.load();
        console_.setShown(true);
        break;
    }
    }
}

void Loan::closeChannel() {
    close(ends_.channel);
    ends_.channel = -1;
    waiting_ = false;
    if (!lent_) return;
    lent_ = false;
    console_.load();
    console_.setShown(true);
}

void Loan::answer() {
    waiting_ = false;
    ScreenKeys keys;
    uint16_t keystroke = 0;
    while (keys.count < keyRoom_ && keys.count < std::size(keys.keystrokes) && m_.keyboard.pop(keystroke))
        keys.keystrokes[keys.count++] = keystroke;
    uint8_t wire[ScreenWire::KeysBytes];
    if (!sendScreenMessage(ends_.channel, wire, static_cast<unsigned>(writeScreenKeys(keys, wire)), m_.requests))
        closeChannel();
}

void Loan::nextFrame() { m_.clock.advanceTo(retraceStartOfFrame(m_.clock.frame() + 1)); }

void Loan::keysToTerminal() {
    uint16_t keystroke = 0;
    while (m_.keyboard.pop(keystroke)) {
        const std::string bytes = console_.bytesOfKeystroke(keystroke);
        // Keys the child does not read are lost once its terminal's buffer is full.
        if (!hungUp_ && !bytes.empty()) {
            const ssize_t written = write(ends_.master, bytes.data(), bytes.size());
            (void)written;
        }
    }
}

// After the child's end: what it wrote last, and its last picture.
void Loan::drain() {
    readTerminal();
    for (int i = 0; i < 4 && ends_.channel >= 0; ++i) {
        pollfd fd{ends_.channel, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0) break;
        readChannel(false);
    }
    if (lent_) closeChannel();
}

}  // namespace

int runOnMachineScreen(MachineScreen& m, HostDisplay& display, HostInput& input, const std::string& program,
                       char* const* argv, ExecReport& report) {
    ChildEnds ends;
    if (!ends.open()) return errno ? errno : EMFILE;
    const std::vector<std::string> variables = ends.childEnvironment(m.clock.real());
    std::vector<char*> envp;
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    // The signals that would end this program wait until the child's group is known.
    sigset_t before;
    const pid_t child = forkJob(before);
    if (child < 0) return errno;
    if (child == 0) {
        ends.becomeChild();
        giveChildInheritedSignals();
        execve(program.c_str(), argv, envp.data());
        report.failed(errno);
    }
    setChildGroup(child);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    ends.closeChildsEnds();
    const int error = report.result(m.requests);
    if (error != 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        setChildGroup(0);
        return error;
    }
    Loan loan(m, display, input, ends, child);
    loan.run();
    setChildGroup(0);
    return 0;
}

}  // namespace pc
