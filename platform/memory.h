// Real-mode memory: the first megabyte of the PC, addressed by segment and offset.
#pragma once
#include <cstdint>

// Pointer to the byte at segment:offset (linear address segment * 16 + offset, within 1 MB).
uint8_t* farPointer(uint16_t segment, uint16_t offset);

uint8_t peekByte(uint16_t segment, uint16_t offset);
void pokeByte(uint16_t segment, uint16_t offset, uint8_t value);
uint16_t peekWord(uint16_t segment, uint16_t offset);

// Segments the programs use.
constexpr uint16_t BiosDataSegment = 0x0040;
constexpr uint16_t ColourTextSegment = 0xB800;
constexpr uint16_t MonoTextSegment = 0xB000;
// Offsets in the BIOS data area.
constexpr uint16_t BiosVideoModeOffset = 0x49;    // byte: current video mode
constexpr uint16_t BiosColumnCountOffset = 0x4A;  // word: columns on screen
