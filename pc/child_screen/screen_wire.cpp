// The screen channel's wire format: a header that names the format and its sizes, then each
// field in turn, multi-byte values little-endian. A program of another format is told apart by
// the header alone, whatever its build.
#include "pc/child_screen/screen_wire.h"

#include <cstring>

namespace pc {

namespace {

// Writes through a bare pointer with no bound: the caller gives room for PictureBytes or
// KeysBytes. Values go low byte first, so the word 0x1234 is 34 12.
class Writer {
public:
    explicit Writer(uint8_t* out) : at_(out) {}
    void byte(uint8_t value) { *at_++ = value; }
    void word(uint16_t value) {
        byte(static_cast<uint8_t>(value & 0xFF));
        byte(static_cast<uint8_t>(value >> 8));
    }
    void dword(uint32_t value) {
        word(static_cast<uint16_t>(value & 0xFFFF));
        word(static_cast<uint16_t>(value >> 16));
    }
    void bytes(const uint8_t* from, size_t count) {
        std::memcpy(at_, from, count);
        at_ += count;
    }
    size_t written(const uint8_t* start) const { return static_cast<size_t>(at_ - start); }

private:
    uint8_t* at_;
};

// Reads with no bound; each read function checks the message size before it starts.
class Reader {
public:
    explicit Reader(const uint8_t* in) : at_(in) {}
    uint8_t byte() { return *at_++; }
    uint16_t word() {
        // A separate statement because the operands of | are evaluated in no fixed order; with
        // both byte() calls in one expression the two bytes could be swapped.
        const uint8_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    uint32_t dword() {
        // Kept apart for the same reason as in word().
        const uint16_t low = word();
        return low | static_cast<uint32_t>(word()) << 16;
    }
    void bytes(uint8_t* to, size_t count) {
        std::memcpy(to, at_, count);
        at_ += count;
    }

private:
    const uint8_t* at_;
};

// The VGA's registers and latches, field by field, in the order of the wire format: `each` writes
// them out (a const VGA) or reads them in.
template <typename V, typename Each>
void eachVgaField(V& vga, Each each) {
    // One list of fields serves both directions, so writing and reading cannot drift apart in
    // order; a field added here must also be counted in ScreenWire::VgaBytes, or every picture
    // fails the size check.
    each.byte(vga.crtc.index);
    each.bytes(vga.crtc.regs, Crtc::RegisterCount);
    // A bool goes as one byte, 0 or 1; any nonzero byte reads back as true.
    each.flag(vga.attribute.dataState);
    each.byte(vga.attribute.index);
    each.bytes(vga.attribute.regs, AttributeController::RegisterCount);
    each.byte(vga.dac.writeIndex);
    each.byte(vga.dac.readIndex);
    each.byte(vga.dac.component);
    each.byte(vga.dac.readComponent);
    each.byte(vga.dac.pixelMask);
    each.bytes(vga.dac.pending, sizeof vga.dac.pending);
    for (auto& colour : vga.dac.colours) {
        each.byte(colour.r);
        each.byte(colour.g);
        each.byte(colour.b);
    }
    each.byte(vga.sequencer.index);
    each.bytes(vga.sequencer.regs, sizeof vga.sequencer.regs);
    each.byte(vga.graphics.index);
    each.bytes(vga.graphics.regs, sizeof vga.graphics.regs);
    each.byte(vga.miscOutput);
    each.word(vga.latch.startAddress);
    each.byte(vga.latch.bytePanning);
    each.byte(vga.latch.presetRowScan);
    each.byte(vga.latch.pixelPanning);
}

// WriteField and ReadField offer the same member names, so eachVgaField takes either; one takes
// const values, the other fills them.
struct WriteField {
    Writer& out;
    void byte(const uint8_t& value) const { out.byte(value); }
    void flag(const bool& value) const { out.byte(value ? 1 : 0); }
    void word(const uint16_t& value) const { out.word(value); }
    void bytes(const uint8_t* from, size_t count) const { out.bytes(from, count); }
};

struct ReadField {
    Reader& in;
    void byte(uint8_t& value) const { value = in.byte(); }
    void flag(bool& value) const { value = in.byte() != 0; }
    void word(uint16_t& value) const { value = in.word(); }
    void bytes(uint8_t* to, size_t count) const { in.bytes(to, count); }
};

}  // namespace

size_t writeScreenPicture(const ScreenPicture& picture, uint8_t* out) {
    Writer w(out);
    // The header carries this build's constants, not the picture's, so that the reader compares
    // them with its own.
    w.dword(ScreenWire::Magic);
    w.word(ScreenWire::Version);
    w.word(ScreenWire::HeaderBytes);
    w.dword(ScreenWire::PictureBytes);
    w.word(ScreenWire::VgaBytes);
    w.word(ScreenPicture::BiosVideoBytes);
    w.dword(ScreenPicture::TextBytes);
    w.byte(picture.kind);
    w.byte(picture.keyRoom);
    // Sent as the bit pattern of the signed value: -1 goes as FF FF FF FF and reads back as -1.
    w.dword(static_cast<uint32_t>(picture.timeoutMs));
    w.byte(picture.leftCount);
    // Every slot of left is written whatever leftCount says, so that a picture always has the same
    // length.
    for (uint16_t keystroke : picture.left) w.word(keystroke);
    w.bytes(picture.biosVideo, ScreenPicture::BiosVideoBytes);
    eachVgaField(picture.vga, WriteField{w});
    w.bytes(picture.text, ScreenPicture::TextBytes);
    return w.written(out);
}

bool readScreenPicture(const uint8_t* in, size_t size, ScreenPicture& picture) {
    // Checked first: Reader has no bound, and this size is what keeps every read below inside the
    // message.
    if (size != ScreenWire::PictureBytes) return false;
    Reader r(in);
    // || stops at the first mismatch and keeps the reads in header order.
    if (r.dword() != ScreenWire::Magic || r.word() != ScreenWire::Version || r.word() != ScreenWire::HeaderBytes ||
        r.dword() != ScreenWire::PictureBytes || r.word() != ScreenWire::VgaBytes ||
        r.word() != ScreenPicture::BiosVideoBytes || r.dword() != ScreenPicture::TextBytes)
        return false;
    const uint8_t kind = r.byte();
    // Refuses kinds beyond End, so the enum holds only Frame, Wait or End.
    if (kind > ScreenPicture::End) return false;
    picture.kind = static_cast<ScreenPicture::Kind>(kind);
    picture.keyRoom = r.byte();
    picture.timeoutMs = static_cast<int32_t>(r.dword());
    picture.leftCount = r.byte();
    for (uint16_t& keystroke : picture.left) keystroke = r.word();
    r.bytes(picture.biosVideo, ScreenPicture::BiosVideoBytes);
    eachVgaField(picture.vga, ReadField{r});
    r.bytes(picture.text, ScreenPicture::TextBytes);
    return true;
}

// Keys carry only a magic number and the version; their size is checked against KeysBytes on
// reading.
size_t writeScreenKeys(const ScreenKeys& keys, uint8_t* out) {
    Writer w(out);
    w.dword(ScreenWire::KeysMagic);
    w.word(ScreenWire::Version);
    w.byte(keys.count);
    // All Capacity slots are written whatever count says, which keeps the message at KeysBytes.
    for (uint16_t keystroke : keys.keystrokes) w.word(keystroke);
    return w.written(out);
}

bool readScreenKeys(const uint8_t* in, size_t size, ScreenKeys& keys) {
    if (size != ScreenWire::KeysBytes) return false;
    Reader r(in);
    if (r.dword() != ScreenWire::KeysMagic || r.word() != ScreenWire::Version) return false;
    keys.count = r.byte();
    for (uint16_t& keystroke : keys.keystrokes) keystroke = r.word();
    return true;
}

}  // namespace pc
