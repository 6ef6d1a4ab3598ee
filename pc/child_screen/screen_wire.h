// The screen channel's messages as bytes on the socket (screen_channel.h): each begins with a
// header that names the format, its version and its sizes, and the fields follow one by one, so
// that the two programs agree on the bytes and not on a struct's memory layout. A message of
// another version or other sizes is refused as a whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pc/child_screen/screen_channel.h"

namespace pc {

struct ScreenWire {
    static constexpr uint32_t Magic = 0x53435056u;      // "VPCS", a picture
    static constexpr uint32_t KeysMagic = 0x4B435056u;  // "VPCK", keys
    static constexpr uint16_t Version = 1;
    static constexpr uint16_t HeaderBytes = 4 + 2 + 2 + 4 + 2 + 2 + 4;
    // The VGA: CRTC index and registers, attribute flip-flop, index and registers, the DAC's
    // indices, states, mask and 256 colours, sequencer and graphics controller, miscellaneous
    // output, the latches.
    static constexpr uint16_t VgaBytes = 1 + Crtc::RegisterCount + 1 + 1 + AttributeController::RegisterCount +
                                         5 + 3 + 256 * 3 + 1 + sizeof(Sequencer::regs) + 1 +
                                         sizeof(GraphicsController::regs) + 1 + 2 + 1 + 1 + 1;
    static constexpr uint32_t PictureBytes = HeaderBytes + 1 + 1 + 4 + 1 + 2 * KeyboardBuffer::Capacity +
                                             ScreenPicture::BiosVideoBytes + VgaBytes + ScreenPicture::TextBytes;
    static constexpr uint32_t KeysBytes = 4 + 2 + 1 + 2 * KeyboardBuffer::Capacity;
};

// A message into `out` (room for PictureBytes or KeysBytes); the bytes written.
size_t writeScreenPicture(const ScreenPicture& picture, uint8_t* out);
size_t writeScreenKeys(const ScreenKeys& keys, uint8_t* out);
// A message received whole; false when it is not one of this format.
bool readScreenPicture(const uint8_t* in, size_t size, ScreenPicture& picture);
bool readScreenKeys(const uint8_t* in, size_t size, ScreenKeys& keys);

}  // namespace pc
