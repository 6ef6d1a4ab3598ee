// The screen lent to a child program that is itself a program of this machine (the viewer
// started from the menu): one machine screen, as DOS lends the one screen to the program it runs.
// Parent and child hold the two ends of a pair of connected sockets, one message a packet; the
// child finds its end in its environment (ScreenVariable: "FD,real" or "FD,virtual", the clock
// its machine is to keep). The child's machine sends what its display shows at each vertical
// retrace, and when it waits for a key; the parent shows that as its own screen and answers each
// with the keys for the child. At its end the child sends its last picture without waiting.
#pragma once
#include <cstdint>

#include "pc/keyboard/keyboard_buffer.h"
#include "pc/vga/vga.h"
#include "platform/hardware/memory_map.h"

namespace pc {

struct ScreenView;
struct StopRequests;

constexpr const char* ScreenVariable = "VPC_SCREEN";

// Child to parent. (A program that has ended leaves its unread keys to the parent.)
struct ScreenPicture {
    enum Kind : uint8_t { Frame, Wait, End };
    // The BIOS data area's video fields.
    static constexpr uint32_t BiosVideoFirst = linearAddress(BiosDataSegment, BiosVideoFieldsOffset);
    static constexpr uint32_t BiosVideoBytes = BiosVideoFieldsBytes;
    static constexpr uint32_t TextBytes = Vga::TextWindowBytes;

    Kind kind = Frame;
    uint8_t keyRoom = 0;    // keystrokes the child's keyboard buffer can take now
    int32_t timeoutMs = 0;  // Wait: how long at most (-1: until a key comes)
    // End: the keystrokes the child left in its keyboard buffer, for the parent to read, as the
    // one buffer of a PC keeps them.
    uint8_t leftCount = 0;
    uint16_t left[KeyboardBuffer::Capacity] = {};
    uint8_t biosVideo[BiosVideoBytes] = {};
    Vga vga;
    uint8_t text[TextBytes] = {};

    // What a machine's display shows now; shown on a machine (its megabyte and VGA), it shows the
    // same there.
    void capture(const ScreenView& screen);
    void show(uint8_t* memory, Vga& vga) const;
};

// Parent to child.
struct ScreenKeys {
    uint8_t count = 0;
    uint16_t keystrokes[KeyboardBuffer::Capacity] = {};
};

// One message each way, as bytes in the wire format (screen_wire.h); false when the other end is
// gone, or when a request (a signal) asks this program to stop.
bool sendScreenMessage(int socket, const void* message, unsigned size, const StopRequests& requests);
bool receiveScreenMessage(int socket, void* message, unsigned size, const StopRequests& requests);

}  // namespace pc
