// Where things lie in the PC's first megabyte: the BIOS data area and its video fields, and the
// text memory of the text modes. Addresses are segment:offset, as real mode makes them.
#pragma once
#include <cstdint>

// The real-mode address space: one megabyte.
constexpr uint32_t MemoryBytes = 0x100000;

// The linear address of segment:offset.
constexpr uint32_t linearAddress(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 4) + offset;
}

// The text memory of the colour text modes, and of the monochrome mode 7; the display scans 32 KB
// of it.
constexpr uint16_t ColourTextSegment = 0xB800;
constexpr uint16_t MonoTextSegment = 0xB000;
constexpr uint32_t TextMemoryBytes = 0x8000;

// The BIOS data area, and the offsets in it of the video fields the BIOS keeps.
constexpr uint16_t BiosDataSegment = 0x0040;
constexpr uint16_t BiosVideoModeOffset = 0x49;        // byte: the current video mode
constexpr uint16_t BiosColumnCountOffset = 0x4A;      // word: columns on the screen
constexpr uint16_t BiosPageSizeOffset = 0x4C;         // word: bytes of one video page
constexpr uint16_t BiosPageStartOffset = 0x4E;        // word: offset of the active page
constexpr uint16_t BiosCursorPositionsOffset = 0x50;  // 8 x (column byte, row byte), one per page
constexpr uint16_t BiosCursorEndLineOffset = 0x60;    // byte: cursor end scan line, in CGA terms
constexpr uint16_t BiosCursorStartLineOffset = 0x61;  // byte: cursor start scan line
constexpr uint16_t BiosActivePageOffset = 0x62;       // byte
constexpr uint16_t BiosCrtcPortOffset = 0x63;         // word: 0x3D4 (colour) or 0x3B4 (monochrome)
constexpr uint16_t BiosCgaModeControlOffset = 0x65;   // byte: the value of the CGA mode control register
constexpr uint16_t BiosCgaPaletteOffset = 0x66;       // byte: the value of the CGA colour register
constexpr uint16_t BiosRowsMinusOneOffset = 0x84;     // byte
constexpr uint16_t BiosCharacterHeightOffset = 0x85;  // word: scan lines of a character
constexpr uint16_t BiosEgaMiscellaneousOffset = 0x87; // byte
constexpr uint16_t BiosEgaSwitchesOffset = 0x88;      // byte: feature bits and switch settings
constexpr uint16_t BiosVgaFlagsOffset = 0x89;         // byte: the video display data area
// The video fields, first to last.
constexpr uint16_t BiosVideoFieldsOffset = BiosVideoModeOffset;
constexpr uint16_t BiosVideoFieldsBytes = BiosVgaFlagsOffset + 1 - BiosVideoFieldsOffset;
