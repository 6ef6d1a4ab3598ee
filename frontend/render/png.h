// PNG files of the picture, written and read with libpng (written through libpng loaded when the
// first picture is written: png.cpp; read by tests and tools: png_read.cpp).
#pragma once
#include <cstdint>
#include <vector>

namespace pc {
struct ScreenView;
}

namespace frontend::render {

// Writes 8-bit RGB triples, row after row; false (with errno where the system set it) on failure.
bool writePng(const char* path, const uint8_t* rgb, int width, int height);
// Reads a PNG as 8-bit RGB triples; false when the file cannot be read as a PNG.
bool readPng(const char* path, std::vector<uint8_t>& rgb, int& width, int& height);

// The displayed picture of the machine at this moment (blinking characters and the cursor shown
// on), in the active font, as a 720 x 400 PNG: the headless display's VPC_PNG.
bool writeScreenPng(const pc::ScreenView& screen, const char* path);

}  // namespace frontend::render
