// Writing a PNG file with zlib alone: the picture needs no more of the format than its header,
// the deflated rows (each with filter type 0, "none") and the end, and the programs then link
// neither libpng nor the maths library that libpng needs (reading is in png_read.cpp).
#include "frontend/render/png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/render/picture.h"
#include "frontend/render/rgb.h"
#include "pc/machine.h"

namespace frontend::render {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void putBigEndian(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// One chunk: its length, type, data and the CRC of type and data.
bool writeChunk(FILE* file, const char (&type)[5], const uint8_t* data, uint32_t length) {
    uint8_t head[8];
    putBigEndian(head, length);
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (length > 0) crc = crc32(crc, data, length);
    uint8_t tail[4];
    putBigEndian(tail, static_cast<uint32_t>(crc));
    return std::fwrite(head, 1, sizeof head, file) == sizeof head &&
           (length == 0 || std::fwrite(data, 1, length, file) == length) &&
           std::fwrite(tail, 1, sizeof tail, file) == sizeof tail;
}

struct Deflater {
    z_stream stream{};
    bool ready = false;
    ~Deflater() {
        if (ready) deflateEnd(&stream);
    }
};

}  // namespace

bool writePng(const char* path, const uint8_t* rgb, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    File file(std::fopen(path, "wb"));
    if (!file) return false;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13] = {};
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB; compression, filter method and interlacing 0
    if (std::fwrite(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        !writeChunk(file.get(), "IHDR", header, sizeof header))
        return false;
    Deflater deflater;
    if (deflateInit(&deflater.stream, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    deflater.ready = true;
    z_stream& z = deflater.stream;
    uint8_t out[32768];
    // Deflates `size` bytes, writing what comes out as IDAT chunks (as zlib's own example does:
    // until deflate leaves room in the output).
    const auto feed = [&](const uint8_t* data, size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        do {
            z.next_out = out;
            z.avail_out = sizeof out;
            if (deflate(&z, flush) == Z_STREAM_ERROR) return false;
            const auto produced = static_cast<uint32_t>(sizeof out - z.avail_out);
            if (produced > 0 && !writeChunk(file.get(), "IDAT", out, produced)) return false;
        } while (z.avail_out == 0);
        return true;
    };
    // Each row: its filter type, then its samples.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    static const uint8_t noFilter = 0;
    for (int y = 0; y < height; ++y)
        if (!feed(&noFilter, 1, Z_NO_FLUSH) || !feed(rgb + static_cast<size_t>(y) * rowBytes, rowBytes, Z_NO_FLUSH))
            return false;
    if (!feed(nullptr, 0, Z_FINISH)) return false;
    if (!writeChunk(file.get(), "IEND", nullptr, 0)) return false;
    FILE* f = file.release();
    return std::fclose(f) == 0;
}

bool writeScreenPng(pc::Machine& machine, const char* path) {
    static Picture picture;
    static uint8_t rgb[PictureWidth * PictureHeight * 3];
    renderPicture(machine.vga, machine.memory, activeFont(), BlinkPhase{}, picture);
    pictureToRgb(picture, machine.vga.dac, rgb);
    return writePng(path, rgb, PictureWidth, PictureHeight);
}

}  // namespace frontend::render
