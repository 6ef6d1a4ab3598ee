// A small program for the picture tests, drawn through the text screen layer: the desktop with its
// backdrop and status line, a framed window with a shadow, a list whose highlight the up and down
// arrows move, a row of line-drawing bytes and letters, and a blinking word when started with the
// argument "blink". Esc ends it.
#include <cstdio>

#include "frontend/boot/boot.h"
#include "platform/dos.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"

namespace {

constexpr int ItemCount = 4;
const char* const Items[ItemCount] = {" Eerste ", " Tweede ", " Derde  ", " Vierde "};

// Tells the tests that the program ended through its exit hooks, then hands over to the next one.
DosExitHook previousHook = nullptr;
void probeExitHook() {
    std::fputs("probe: exit hook ran\n", stderr);
    dosSetExitHook(previousHook);
}

void drawItems(int selected) {
    for (int i = 0; i < ItemCount; ++i)
        writeAt(3, static_cast<uint8_t>(2 + i), Text255(Items[i]), i == selected ? 0x4F : 0x1F);
}

}  // namespace

int main(int argc, char** argv) {
    frontend::bootMachine(argc, argv);
    previousHook = dosExitHook();
    dosSetExitHook(probeExitHook);
    setupDesktop();
    showStatus(Text255("Probe: [\x18] en [\x19] verplaatsen, Esc stopt"));
    setWindow(20, 5, 40, 12);
    drawShadow();
    clearWindow(0x20, 0x1F);
    drawFrame(Text255(" Probe "), BlockFrame, 0x1E, 0x1F);
    Text255 lines;
    for (int i = 0; i < 12; ++i) lines.append(static_cast<uint8_t>(0xC4));
    lines.append(static_cast<uint8_t>(0xC5));
    lines.append(static_cast<uint8_t>(0xB3));
    lines.append(" AHM \xDB\xDC\xDF");
    writeAt(3, 8, lines, 0x1E);
    if (dosArgumentCount() >= 1 && dosArgument(1).view() == "blink") writeAt(3, 9, Text255("Knipper"), 0x9E);
    int selected = 0;
    drawItems(selected);
    for (;;) {
        readKey();
        if (LastKey.character == KeyEsc) break;
        if (LastKey.character == 0 && LastKey.scan == ScanDown) selected = (selected + 1) % ItemCount;
        if (LastKey.character == 0 && LastKey.scan == ScanUp) selected = (selected + ItemCount - 1) % ItemCount;
        drawItems(selected);
    }
    dosTerminate(0);
}
