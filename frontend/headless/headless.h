// The headless display: no host screen. VPC_KEYS is the keyboard, VPC_DUMP (and VPC_PNG) take the
// screen at the moment the program ends or waits for a key with the script used up, VPC_FRAMES
// switches the machine off after N frames. With the script used up, a program that only polls
// the keyboard is switched off once its picture has stayed the same for IdleFrames frames: nothing
// could ever change it. The frame clock is virtual.
#pragma once
#include <string>
#include <vector>

#include "pc/host/host.h"

namespace frontend {

class HeadlessHost : public pc::Host {
public:
    // Writes a 720 x 400 PNG of the displayed picture (the picture renderer's, where it is built
    // in); without one, VPC_PNG is refused.
    using PngWriter = bool (*)(const pc::ScreenView&, const char* path);
    void setPngWriter(PngWriter writer) { pngWriter_ = writer; }

    struct Step {
        uint16_t keystroke = 0;  // 0: a wait until `frame`
        uint64_t frame = 0;
    };

    // Reads VPC_KEYS, VPC_DUMP, VPC_PNG and VPC_FRAMES; false with a message when VPC_KEYS names
    // an unknown key.
    bool configure(std::string& error);
    // Parses a VPC_KEYS script.
    static bool parseScript(const std::string& script, std::vector<Step>& steps, std::string& error);

    static constexpr int IdleFrames = 70;

    // The display (pc::HostDisplay).
    bool realTime() const override { return false; }
    void frameDone(const pc::ScreenView&, pc::InputView&) override;
    void consoleOutput(const pc::ScreenView&, std::string_view bytes) override;
    bool consoleOnStandardError() const override { return true; }
    // The input (pc::HostInput): the key script.
    void pollInput(pc::InputView&) override;
    void waitForInput(const pc::ScreenView&, pc::InputView&, int timeoutMs) override;
    // A child program runs on the machine's screen (pc::HostLending).
    bool childOnMachineScreen() const override { return true; }
    // The end (pc::HostEnd).
    void programEnded(const pc::ScreenView&, pc::InputView&, int exitCode) override;

private:
    void takePictures(const pc::ScreenView&);
    // Counts the frames in which the program only polled the keyboard, with the script used up
    // and the picture unchanged.
    void watchIdle(const pc::ScreenView&, pc::InputView&);
    [[noreturn]] void switchOff(const pc::ScreenView&, pc::InputView&);

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::string dumpPath_;
    std::string pngPath_;
    PngWriter pngWriter_ = nullptr;
    uint64_t frameLimit_ = 0;
    bool pictured_ = false;
    bool polled_ = false;  // the program polled the keyboard during this frame
    uint64_t lastPicture_ = 0;  // the picture's count (pc/vga/picture_changes.h) a frame before
    int idleFrames_ = 0;
};

}  // namespace frontend
