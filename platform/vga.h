// The VGA as a program that programs it directly sees it: its ports (colour addressing), the
// indices of the registers it writes, and their bits, named as the hardware's manuals name them.
#pragma once
#include <cstdint>

// Ports.
constexpr uint16_t VgaAttributePort = 0x3C0;      // attribute controller: index, then data
constexpr uint16_t VgaAttributeReadPort = 0x3C1;  // attribute controller: data read
constexpr uint16_t VgaDacWriteIndexPort = 0x3C8;  // DAC: the entry the next writes go to
constexpr uint16_t VgaDacDataPort = 0x3C9;        // DAC: red, green, blue, 6 bits each
constexpr uint16_t VgaCrtcIndexPort = 0x3D4;
constexpr uint16_t VgaCrtcDataPort = 0x3D5;
constexpr uint16_t VgaInputStatus1Port = 0x3DA;   // a read also resets the attribute flip-flop

// Input status 1.
constexpr uint8_t VgaStatusDisplayDisabled = 0x01;  // in a horizontal or vertical blank
constexpr uint8_t VgaStatusVerticalRetrace = 0x08;

// CRTC registers, and the bits of them that the programs change.
constexpr uint8_t CrtcOverflow = 0x07;
constexpr uint8_t CrtcPresetRowScan = 0x08;
constexpr uint8_t CrtcMaximumScanLine = 0x09;
constexpr uint8_t CrtcStartAddressHigh = 0x0C;
constexpr uint8_t CrtcStartAddressLow = 0x0D;
constexpr uint8_t CrtcLineCompare = 0x18;
constexpr uint8_t OverflowLineCompare8 = 0x10;         // bit 8 of the line compare
constexpr uint8_t MaximumScanLineLineCompare9 = 0x40;  // bit 9 of the line compare
constexpr uint8_t PresetRowScanBits = 0x1F;            // the rest is byte panning

// Attribute controller: an index byte with the palette address source bit leaves the display
// on; without it the display is blanked while the registers change.
constexpr uint8_t AttributePaletteAddressSource = 0x20;
constexpr uint8_t AttributeModeControl = 0x10;
constexpr uint8_t AttributeHorizontalPixelPanning = 0x13;
constexpr uint8_t ModeControlPixelPanningMode = 0x20;  // the area below the line compare is not panned
