// Writing a PNG file with libpng, loaded when the first picture is written: a run that writes no
// picture (every run but a headless one with VPC_PNG) loads neither libpng nor the maths library
// it needs, and starts that much sooner and smaller. Reading is in png_read.cpp (tests and tools).
#include "frontend/render/png.h"

#include <dlfcn.h>
#include <png.h>

#include <cerrno>
#include <cstdio>

#include "frontend/render/picture.h"
#include "frontend/render/rgb.h"
#include "pc/host/views.h"

#ifndef PELLIDOR_LIBPNG_SONAME
#define PELLIDOR_LIBPNG_SONAME "libpng16.so.16"
#endif

namespace frontend::render {

namespace {

using WriteToFile = decltype(&png_image_write_to_file);

// libpng's writer of a whole image, or null (with the loader's reason on standard error) when the
// library cannot be loaded; looked for once.
WriteToFile libpngWriter() {
    static const WriteToFile writer = [] {
        void* library = dlopen(PELLIDOR_LIBPNG_SONAME, RTLD_NOW | RTLD_LOCAL);
        void* symbol = library ? dlsym(library, "png_image_write_to_file") : nullptr;
        if (!symbol) {
            const char* why = dlerror();
            std::fprintf(stderr, "PNG files need libpng (Debian package libpng16-16): %s\n", why ? why : "not found");
        }
        return reinterpret_cast<WriteToFile>(symbol);
    }();
    return writer;
}

}  // namespace

bool writePng(const char* path, const uint8_t* rgb, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const WriteToFile write = libpngWriter();
    if (!write) {
        errno = ELIBACC;
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    errno = 0;
    if (write(&image, path, 0, rgb, 0, nullptr)) return true;
    // libpng says why in the image; a failure of the system leaves errno set.
    if (errno == 0) {
        std::fprintf(stderr, "%s: %s\n", path, image.message);
        errno = EIO;
    }
    return false;
}

bool writeScreenPng(const pc::ScreenView& screen, const char* path) {
    static Picture picture;
    static uint8_t rgb[PictureWidth * PictureHeight * 3];
    renderPicture(screen.vga, screen.memory, activeFont(), BlinkPhase{}, picture);
    pictureToRgb(picture, screen.vga.dac, rgb);
    return writePng(path, rgb, PictureWidth, PictureHeight);
}

}  // namespace frontend::render
