// The VGA's ports (colour I/O addresses), the indices of the registers behind them and the bits
// of them that are acted on, named as the hardware's register reference names them. One list for
// the programs that program the VGA and for the virtual PC that answers them.
#pragma once
#include <cstdint>

// Ports.
constexpr uint16_t VgaAttributePort = 0x3C0;      // attribute controller: index, then data, through one flip-flop
constexpr uint16_t VgaAttributeReadPort = 0x3C1;  // attribute controller: data read
constexpr uint16_t VgaMiscOutputWritePort = 0x3C2;
constexpr uint16_t VgaSequencerIndexPort = 0x3C4;
constexpr uint16_t VgaSequencerDataPort = 0x3C5;
constexpr uint16_t VgaDacPixelMaskPort = 0x3C6;
constexpr uint16_t VgaDacReadIndexPort = 0x3C7;   // written: the read index; read: the DAC state
constexpr uint16_t VgaDacWriteIndexPort = 0x3C8;  // DAC: the entry the next writes go to
constexpr uint16_t VgaDacDataPort = 0x3C9;        // DAC: red, green, blue, 6 bits each
constexpr uint16_t VgaMiscOutputReadPort = 0x3CC;
constexpr uint16_t VgaGraphicsIndexPort = 0x3CE;
constexpr uint16_t VgaGraphicsDataPort = 0x3CF;
constexpr uint16_t VgaMonoCrtcIndexPort = 0x3B4;  // the CRTC's index in the monochrome I/O addresses
constexpr uint16_t VgaCrtcIndexPort = 0x3D4;
constexpr uint16_t VgaCrtcDataPort = 0x3D5;
constexpr uint16_t VgaInputStatus1Port = 0x3DA;   // a read also resets the attribute flip-flop

// Input status 1.
constexpr uint8_t VgaStatusDisplayDisabled = 0x01;  // in a horizontal or vertical blank
constexpr uint8_t VgaStatusVerticalRetrace = 0x08;

// CRT controller registers.
constexpr uint8_t CrtcOverflow = 0x07;
constexpr uint8_t CrtcPresetRowScan = 0x08;
constexpr uint8_t CrtcMaximumScanLine = 0x09;
constexpr uint8_t CrtcCursorStart = 0x0A;
constexpr uint8_t CrtcCursorEnd = 0x0B;
constexpr uint8_t CrtcStartAddressHigh = 0x0C;
constexpr uint8_t CrtcStartAddressLow = 0x0D;
constexpr uint8_t CrtcCursorLocationHigh = 0x0E;
constexpr uint8_t CrtcCursorLocationLow = 0x0F;
constexpr uint8_t CrtcVerticalRetraceEnd = 0x11;
constexpr uint8_t CrtcOffset = 0x13;
constexpr uint8_t CrtcUnderlineLocation = 0x14;
constexpr uint8_t CrtcLineCompare = 0x18;
// Their bits.
constexpr uint8_t OverflowLineCompare8 = 0x10;         // bit 8 of the line compare
constexpr uint8_t MaximumScanLineLineCompare9 = 0x40;  // bit 9 of the line compare
constexpr uint8_t MaximumScanLineMask = 0x1F;
constexpr uint8_t PresetRowScanMask = 0x1F;            // the rest is byte panning
constexpr uint8_t CursorStartDisable = 0x20;
constexpr uint8_t CursorScanLineMask = 0x1F;
constexpr uint8_t VerticalRetraceEndProtect = 0x80;  // registers 0-7 read-only (but overflow bit 4)

// Attribute controller: palette registers 0x00-0x0F, then these.
constexpr uint8_t AttributePaletteCount = 0x10;
constexpr uint8_t AttributeModeControl = 0x10;
constexpr uint8_t AttributeOverscanColour = 0x11;
constexpr uint8_t AttributeColourPlaneEnable = 0x12;
constexpr uint8_t AttributeHorizontalPixelPanning = 0x13;
constexpr uint8_t AttributeColourSelect = 0x14;
// The attribute index: the register in bits 4-0, the palette address source in bit 5. An index
// byte with the palette address source bit leaves the display on; without it the display is
// blanked while the registers change.
constexpr uint8_t AttributeIndexMask = 0x1F;
constexpr uint8_t AttributePaletteAddressSource = 0x20;
// Mode control bits.
constexpr uint8_t ModeControlLineGraphics = 0x04;
constexpr uint8_t ModeControlBlink = 0x08;
constexpr uint8_t ModeControlPixelPanningMode = 0x20;  // the area below the line compare is not panned
constexpr uint8_t ModeControlPaletteBits54Select = 0x80;

// Graphics controller.
constexpr uint8_t GraphicsMiscellaneous = 0x06;  // bits 3-2: the memory map (2: B000, 3: B800)
