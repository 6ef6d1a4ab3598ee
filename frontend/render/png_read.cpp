// Reading a PNG back (tests and tools). A file of its own, so that the programs, which only write
// PNG files, do not link libpng's reading code (and the maths library it needs).
#include <png.h>

#include "frontend/render/png.h"

namespace frontend::render {

bool readPng(const char* path, std::vector<uint8_t>& rgb, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace frontend::render
