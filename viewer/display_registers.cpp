#include "viewer/display_registers.h"

#include "platform/memory.h"
#include "platform/ports.h"

namespace {

constexpr uint16_t AttributePort = 0x3C0;
constexpr uint16_t AttributeReadPort = 0x3C1;
constexpr uint16_t CrtcIndexPort = 0x3D4;
constexpr uint16_t CrtcDataPort = 0x3D5;
constexpr uint16_t InputStatusPort = 0x3DA;
constexpr uint8_t VerticalRetrace = 0x08;

constexpr uint8_t CrtcOverflow = 0x07;
constexpr uint8_t CrtcPresetRowScan = 0x08;
constexpr uint8_t CrtcMaximumScanLine = 0x09;
constexpr uint8_t CrtcStartHigh = 0x0C;
constexpr uint8_t CrtcStartLow = 0x0D;
constexpr uint8_t CrtcLineCompare = 0x18;

// One 16-bit OUT to the CRTC: the index in the low byte, the value in the high byte.
void writeCrtc(uint8_t index, uint8_t value) {
    portOutWord(CrtcIndexPort, static_cast<uint16_t>(value << 8 | index));
}

}  // namespace

void waitDisplay() {
    while (portIn(InputStatusPort) & VerticalRetrace) {
    }
}

void waitRetrace() {
    while (!(portIn(InputStatusPort) & VerticalRetrace)) {
    }
}

void setSplitHeight(uint16_t h) {
    const uint16_t c = static_cast<uint16_t>(400 - 2 * (h % 200));
    waitRetrace();
    disableInterrupts();
    writeCrtc(CrtcLineCompare, static_cast<uint8_t>(c & 0xFF));
    portOut(CrtcIndexPort, CrtcOverflow);
    uint8_t overflow = portIn(CrtcDataPort);
    overflow = static_cast<uint8_t>((c & 0x100) ? overflow | 0x10 : overflow & ~0x10);
    portOut(CrtcDataPort, overflow);
    portOut(CrtcIndexPort, CrtcMaximumScanLine);
    enableInterrupts();
    waitRetrace();
    uint8_t maximumScanLine = portIn(CrtcDataPort);
    maximumScanLine = static_cast<uint8_t>((c & 0x200) ? maximumScanLine | 0x40 : maximumScanLine & ~0x40);
    portOut(CrtcDataPort, maximumScanLine);
    portIn(InputStatusPort);
    disableInterrupts();
    portOut(AttributePort, 0x30);  // mode control, with the display left on
    const uint8_t modeControl = portIn(AttributeReadPort);
    portOut(AttributePort, static_cast<uint8_t>(modeControl | 0x20));  // the split is not panned
    enableInterrupts();
}

void setViewOrigin(int16_t x, int16_t y) {
    const uint16_t xx = static_cast<uint16_t>(x + 8);
    const uint16_t yy = static_cast<uint16_t>(y + 16);
    const uint8_t w = peekByte(BiosDataSegment, BiosColumnCountOffset);
    const uint16_t start = static_cast<uint16_t>(w * (yy / 16) + xx / 8);
    const uint8_t rowScan = static_cast<uint8_t>(yy % 16);
    const uint8_t pan = static_cast<uint8_t>(xx % 8);
    waitDisplay();
    disableInterrupts();
    writeCrtc(CrtcStartHigh, static_cast<uint8_t>(start >> 8));
    writeCrtc(CrtcStartLow, static_cast<uint8_t>(start & 0xFF));
    waitRetrace();
    portOut(CrtcIndexPort, CrtcPresetRowScan);
    const uint8_t preset = portIn(CrtcDataPort);
    portOut(CrtcDataPort, static_cast<uint8_t>((preset & 0xE0) | rowScan));
    enableInterrupts();
    disableInterrupts();
    portOut(AttributePort, 0x13);  // pixel panning, display blanked while it changes
    portOut(AttributePort, static_cast<uint8_t>(pan - 1));
    portOut(AttributePort, 0x20);  // display on again
    enableInterrupts();
}
