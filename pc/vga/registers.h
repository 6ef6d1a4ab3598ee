// The VGA's ports, the indices of the registers behind them and the bits the model acts on, named
// as the hardware's register reference names them.
#pragma once
#include <cstdint>

namespace pc::reg {

// Ports (colour I/O addresses).
constexpr uint16_t AttributeIndexData = 0x3C0;  // index, then data, through one flip-flop
constexpr uint16_t AttributeDataRead = 0x3C1;
constexpr uint16_t MiscOutputWrite = 0x3C2;
constexpr uint16_t SequencerIndex = 0x3C4;
constexpr uint16_t SequencerData = 0x3C5;
constexpr uint16_t DacPixelMask = 0x3C6;
constexpr uint16_t DacReadIndex = 0x3C7;  // written; read, the DAC state
constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
constexpr uint16_t MiscOutputRead = 0x3CC;
constexpr uint16_t GraphicsIndex = 0x3CE;
constexpr uint16_t GraphicsData = 0x3CF;
constexpr uint16_t CrtcIndex = 0x3D4;
constexpr uint16_t CrtcData = 0x3D5;
constexpr uint16_t InputStatus1 = 0x3DA;  // read; resets the attribute flip-flop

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
constexpr uint8_t OverflowLineCompare8 = 0x10;        // bit 8 of the line compare
constexpr uint8_t MaximumScanLineLineCompare9 = 0x40;  // bit 9 of the line compare
constexpr uint8_t MaximumScanLineMask = 0x1F;
constexpr uint8_t PresetRowScanMask = 0x1F;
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
// The attribute index: the register in bits 4-0, the palette address source (display on) in bit 5.
constexpr uint8_t AttributeIndexMask = 0x1F;
constexpr uint8_t AttributePaletteAddressSource = 0x20;
// Mode control bits.
constexpr uint8_t ModeControlLineGraphics = 0x04;
constexpr uint8_t ModeControlBlink = 0x08;
constexpr uint8_t ModeControlPixelPanningMode = 0x20;  // the split below the line compare unpanned
constexpr uint8_t ModeControlPaletteBits54Select = 0x80;

// Graphics controller.
constexpr uint8_t GraphicsMiscellaneous = 0x06;  // bits 3-2: the memory map (2: B000, 3: B800)

}  // namespace pc::reg
