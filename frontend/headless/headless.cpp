/*
 * Drives the machine without a host screen. configure reads the key script and the output settings
 * from the environment. pollInput feeds scripted keys into the keyboard buffer as frames pass.
 * waitForInput moves the virtual clock on to a scripted frame, or switches the machine off once
 * the script is used up. frameDone applies VPC_FRAMES and the idle check. Each switch-off and the
 * program's end pass through takePictures.
 */
#include "frontend/headless/headless.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/common/cp437.h"
#include "frontend/common/dump.h"
#include "frontend/common/keys.h"
#include "pc/host/views.h"
#include "pc/process/program_end.h"

namespace frontend {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The last frame a setting may name: some 450 years of frames, far inside the clock's count of dots.
constexpr uint64_t LastFrame = 999'999'999'999;

// A frame number: decimal digits only (no sign, no blank), at most LastFrame.
bool frameNumber(const std::string& digits, uint64_t& frame) {
    // At most twelve digits: the largest such number is LastFrame itself, so stoull cannot go out
    // of range.
    if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    frame = std::stoull(digits);
    return frame <= LastFrame;
}

}  // namespace

bool HeadlessHost::parseScript(const std::string& script, std::vector<Step>& steps, std::string& error) {
    size_t at = 0;
    // Splits on commas; an empty script gives no steps, and the empty tokens of ",," or of a
    // trailing comma are skipped.
    while (at <= script.size() && !script.empty()) {
        size_t comma = script.find(',', at);
        if (comma == std::string::npos) comma = script.size();
        const std::string token = script.substr(at, comma - at);
        at = comma + 1;
        if (token.empty()) {
            if (comma == script.size()) break;
            continue;
        }
        // A lone "@" is not a wait: it goes on to keystrokeOfName, which gives the '@' key.
        if (token[0] == '@' && token.size() > 1) {
            uint64_t frame = 0;
            if (!frameNumber(token.substr(1), frame)) {
                error = "VPC_KEYS: '" + token + "' is not a frame number (0 to " + std::to_string(LastFrame) + ")";
                return false;
            }
            // A wait keeps keystroke 0; a key name that yields 0 is refused below, so pollInput
            // can tell the two apart.
            steps.push_back({0, frame});
            continue;
        }
        const uint16_t keystroke = keystrokeOfName(token);
        if (keystroke == 0) {
            error = "VPC_KEYS: unknown key '" + token + "'";
            return false;
        }
        steps.push_back({keystroke, 0});
    }
    return true;
}

bool HeadlessHost::configure(std::string& error) {
    if (!parseScript(environment("VPC_KEYS"), steps_, error)) return false;
    dumpPath_ = environment("VPC_DUMP");
    pngPath_ = environment("VPC_PNG");
    const std::string frames = environment("VPC_FRAMES");
    // VPC_FRAMES=0 is refused because frameLimit_ 0 means no limit in frameDone.
    if (!frames.empty() && (!frameNumber(frames, frameLimit_) || frameLimit_ == 0)) {
        error = "VPC_FRAMES: '" + frames + "' is not a number of frames (1 to " + std::to_string(LastFrame) + ")";
        return false;
    }
    if (!pngPath_.empty() && !pngWriter_) {
        error = "VPC_PNG: this build has no picture renderer";
        return false;
    }
    return true;
}

void HeadlessHost::frameDone(const pc::ScreenView& screen, pc::InputView& input) {
    if (frameLimit_ != 0 && screen.frame() >= frameLimit_) switchOff(screen, input);
    watchIdle(screen, input);
}

void HeadlessHost::watchIdle(const pc::ScreenView& screen, pc::InputView& input) {
    // A frame is idle only when the program polled, every step is used and no key is waiting; any
    // other frame resets the count.
    const bool idle = polled_ && next_ >= steps_.size() && input.keyboard.empty();
    polled_ = false;
    if (!idle) {
        idleFrames_ = 0;
        return;
    }
    // The dump is made of what the picture is made of: an unchanged picture is an unchanged dump.
    const uint64_t picture = screen.picture.look();
    // The first idle frame counts 1, and each following idle frame with the same picture count
    // adds 1, so with IdleFrames at 70 the switch-off comes on the 71st such frame in a row.
    idleFrames_ = idleFrames_ > 0 && picture == lastPicture_ ? idleFrames_ + 1 : 1;
    lastPicture_ = picture;
    if (idleFrames_ > IdleFrames) switchOff(screen, input);
}

void HeadlessHost::pollInput(pc::InputView& input) {
    polled_ = true;
    while (next_ < steps_.size() && !input.keyboard.full()) {
        const Step& step = steps_[next_];
        if (step.keystroke == 0) {
            // A wait for a frame not yet reached stops the feed without using up the step, so a
            // later poll tries it again.
            if (input.frame() < step.frame) return;
        } else {
            input.keyboard.push(step.keystroke);
        }
        ++next_;
    }
}

void HeadlessHost::waitForInput(const pc::ScreenView& screen, pc::InputView& input, int) {
    pollInput(input);
    if (!input.keyboard.empty()) return;
    if (next_ < steps_.size()) {
        // The script waits for a frame: time passes until then.
        input.clock.advanceTo(pc::retraceStartOfFrame(steps_[next_].frame));
        return;
    }
    switchOff(screen, input);
}

void HeadlessHost::consoleOutput(const pc::ScreenView&, std::string_view bytes) {
    // With no screen to look at, console text goes to standard error as well.
    std::string text;
    char utf8[4];
    for (char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        // Line feeds become host newlines and carriage returns and bells are dropped; every other
        // byte is written as its code page 437 character in UTF-8.
        if (byte == 0x0A) text += '\n';
        else if (byte == 0x0D || byte == 0x07) continue;
        else text.append(utf8, static_cast<size_t>(utf8OfCp437(byte, utf8)));
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void HeadlessHost::takePictures(const pc::ScreenView& screen) {
    // Only the first call writes; any later switch-off or program end leaves the files as first
    // taken.
    if (pictured_) return;
    pictured_ = true;
    if (!dumpPath_.empty() && !writeScreenDump(screen, dumpPath_.c_str()))
        std::fprintf(stderr, "VPC_DUMP: cannot write %s: %s\n", dumpPath_.c_str(), std::strerror(errno));
    if (!pngPath_.empty() && pngWriter_ && !pngWriter_(screen, pngPath_.c_str()))
        std::fprintf(stderr, "VPC_PNG: cannot write %s: %s\n", pngPath_.c_str(), std::strerror(errno));
}

void HeadlessHost::switchOff(const pc::ScreenView& screen, pc::InputView& input) {
    takePictures(screen);
    // Exit code 3 is the headless switch-off code of the shared exit-status text.
    input.program.end(3);
}

void HeadlessHost::programEnded(const pc::ScreenView& screen, pc::InputView&, int) { takePictures(screen); }

}  // namespace frontend
