// The viewer's logic allocates nothing on the heap: the set-up and 1,000 frames of the display
// loop over a text of 749 lines, down at speed and back, then Esc. A control case allocates in
// the middle of the same run and must be seen.
#include <gtest/gtest.h>

#include <string>

#include "allocation_count.h"
#include "frontend/common/keys.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "pc/board/machine.h"
#include "scripted_host.h"
#include "shell/host_files.h"
#include "viewer/line_store.h"
#include "viewer/run_viewer.h"
#include "viewer/text_loading.h"

namespace {

namespace key = frontend::key;
using alloc_test::AllocationCount;
using alloc_test::ScriptStep;
using alloc_test::ScriptedHost;

constexpr uint64_t EscFrame = 1000;

// Twenty presses of Down (20 scan lines a frame: the end of the text after about 600 frames),
// forty of Up at frame 700 (back up at 20 a frame), Esc at frame 1,000.
std::vector<ScriptStep> viewerKeys() {
    std::vector<ScriptStep> steps;
    for (int i = 0; i < 20; ++i) steps.push_back({key::Down, 2});
    for (int i = 0; i < 40; ++i) steps.push_back({key::Up, 700});
    steps.push_back({key::Esc, EscFrame});
    return steps;
}

ScriptedHost host;
void* volatile Kept = nullptr;
int16_t LowestPixelSeen = 0;
int16_t HighestPixelSeen = 0;

class ViewerRun : public ::testing::Test {
protected:
    HostDirectory dir;

    void SetUp() override {
        host = ScriptedHost{};
        host.steps = viewerKeys();
        pc::machine().powerOn(host);
        std::string text;
        for (int i = 1; i <= 749; ++i) text += "Regel " + std::to_string(i) + "\tmet een tab\r\n";
        dir.write("LEESMIJ.TXT", text);
        std::string argv0 = dir.path() + "/txtview";
        std::string argv1 = dosPathOf(dir.path() + "/LEESMIJ.TXT");
        char* argv[] = {argv0.data(), argv1.data(), nullptr};
        pc::bootDos(2, argv);
        loadText();
        ASSERT_EQ(LineCount, 751);
    }

    AllocationCount run() {
        alloc_test::startCounting();
        runViewer();
        return alloc_test::stopCounting();
    }
};

// The keyboard is looked at once a frame; the view's position is noted there (outside the count's
// concern: it allocates nothing either).
void notePosition(long) {
    if (ViewPixel < LowestPixelSeen) LowestPixelSeen = ViewPixel;
    if (ViewPixel > HighestPixelSeen) HighestPixelSeen = ViewPixel;
}

TEST_F(ViewerRun, ThousandFramesDownAndBackAllocateNothing) {
    LowestPixelSeen = HighestPixelSeen = 0;
    host.onPoll = notePosition;
    const uint64_t firstFrame = pc::machine().clock.frame();
    const AllocationCount counted = run();
    EXPECT_TRUE(host.usedUp());
    EXPECT_GE(pc::machine().clock.frame() - firstFrame, EscFrame);
    EXPECT_EQ(HighestPixelSeen, 16 * (751 - 25));  // the whole text went by
    EXPECT_EQ(counted.news, 0);
    EXPECT_EQ(counted.mallocs, 0);
}

// The same run with one operator new and one malloc in frame 500: exactly these two are counted.
TEST_F(ViewerRun, AnAllocationInTheMiddleOfTheRunIsCounted) {
    host.onPoll = [](long) {
        if (pc::machine().clock.frame() != 500 || Kept) return;
        Kept = new int(500);
        delete static_cast<int*>(Kept);
        void* (*volatile allocate)(size_t) = std::malloc;
        Kept = allocate(16);
        std::free(Kept);
    };
    Kept = nullptr;
    const AllocationCount counted = run();
    EXPECT_TRUE(host.usedUp());
    EXPECT_EQ(counted.news, 1);
    EXPECT_EQ(counted.mallocs, 1);
}

}  // namespace
