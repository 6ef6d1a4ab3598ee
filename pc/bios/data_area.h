// The BIOS data area (segment 0040h): the video fields the BIOS keeps, by linear address.
#pragma once
#include <cstdint>

namespace pc::bda {

constexpr uint32_t VideoMode = 0x449;        // byte: the current video mode
constexpr uint32_t Columns = 0x44A;          // word: columns on the screen
constexpr uint32_t PageSize = 0x44C;         // word: bytes of one video page
constexpr uint32_t PageOffset = 0x44E;       // word: offset of the active page
constexpr uint32_t CursorPositions = 0x450;  // 8 x (column byte, row byte), one per page
constexpr uint32_t CursorEndLine = 0x460;    // byte: cursor end scan line, in CGA terms
constexpr uint32_t CursorStartLine = 0x461;  // byte: cursor start scan line
constexpr uint32_t ActivePage = 0x462;       // byte
constexpr uint32_t CrtcPort = 0x463;         // word: 0x3D4 (colour) or 0x3B4 (monochrome)
constexpr uint32_t CgaModeControl = 0x465;   // byte: the value of the CGA mode control register
constexpr uint32_t CgaPalette = 0x466;       // byte: the value of the CGA colour register
constexpr uint32_t RowsMinusOne = 0x484;     // byte
constexpr uint32_t CharacterHeight = 0x485;  // word: scan lines of a character
constexpr uint32_t EgaMiscellaneous = 0x487; // byte
constexpr uint32_t EgaSwitches = 0x488;      // byte: feature bits and switch settings
constexpr uint32_t VgaFlags = 0x489;         // byte: the video display data area

}  // namespace pc::bda
