#include "viewer/run_viewer.h"

#include "platform/hardware/key_codes.h"
#include "platform/keyboard.h"
#include "platform/shared/video.h"
#include "viewer/break_handling.h"
#include "viewer/display_registers.h"
#include "viewer/line_store.h"
#include "viewer/text_memory.h"

int16_t ViewPixel = 0;
int16_t ScrollSpeed = 0;
uint8_t LastKeyChar = 0xFF;
uint8_t LastScanCode = 0;

namespace {

constexpr int ViewRows = 25;  // the rows a view can touch: 24 whole and one scan line of the 25th
constexpr int CopySwitch = 400;  // ViewPixel of 25 rows: the view changes copy every 25 lines

// Text line j (from 0) into both copies of the ring.
void putRingLine(int16_t j) {
    putRow(0, RowRing::firstCopyRow(j), LineStore[j + 1], TextAttr);
    putRow(0, RowRing::secondCopyRow(j), LineStore[j + 1], TextAttr);
}

void readViewKey() {
    if (!keyboardHasKey()) return;
    LastKeyChar = keyboardRead();
    if (LastKeyChar != KeyExtended) return;
    LastScanCode = keyboardRead();
    if (LastScanCode == ScanUp) --ScrollSpeed;
    else if (LastScanCode == ScanDown) ++ScrollSpeed;
}

void clampSpeed() {
    const int p = ViewPixel;
    const int s = ScrollSpeed;
    if ((p + s + 15) / 16 + ViewRows > LineCount) ScrollSpeed = static_cast<int16_t>(16 * (LineCount - ViewRows) - p);
    if (ViewPixel + ScrollSpeed < 0) ScrollSpeed = static_cast<int16_t>(-ViewPixel);
}

// The lines that enter the view when the top line moves by d, each into both copies. When |d| is
// 50 or more a row is written more than once: the lines of the new view are written last.
void copyEnteringLines(int d) {
    const int top = ViewPixel / 16;
    if (d > 0) {
        for (int b = top; b <= top + d - 1; ++b) putRingLine(static_cast<int16_t>(b + 25));
    } else if (d < 0) {
        for (int b = top - 1; b >= top + d; --b) putRingLine(static_cast<int16_t>(b));
    }
}

}  // namespace

void setUpView() {
    setVideoMode(3);
    setSplitHeight(8);
    hideCursor();
    clearTextMemory();
    drawStatusRow();
    for (int16_t i = 0; i <= 24; ++i) putRow(0, i, LineStore[i + 1], TextAttr);
    setViewOrigin(0, 0);
    ViewPixel = 0;
    ScrollSpeed = 0;
    LastKeyChar = 0xFF;
}

void advanceView() {
    readViewKey();
    clampSpeed();
    const int d = (ViewPixel + ScrollSpeed) / 16 - ViewPixel / 16;
    copyEnteringLines(d);
    ViewPixel = static_cast<int16_t>(ViewPixel + ScrollSpeed);
}

void showView() {
    if ((ViewPixel / CopySwitch) % 2 == 1) setViewOrigin(0, static_cast<int16_t>(ViewPixel % CopySwitch + 800));
    else setViewOrigin(0, static_cast<int16_t>(ViewPixel % 800));
}

void runViewer() {
    installBreakHandling();  // from the first mode set on, so that every way out leaves mode 3
    setUpView();
    do {
        advanceView();
        showView();
    } while (LastKeyChar != KeyEsc && !BreakRequested);
    removeBreakHandling();
    setVideoMode(3);
}
