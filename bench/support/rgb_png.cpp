// libpng's simplified API, which writes RGB rows as they are.
#include "bench/support/rgb_png.h"

#include <png.h>

#include <stdexcept>

void writeRgbPng(const std::string& path, const RgbImage& image) {
    // libpng needs the structure zeroed and its version set before the call.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // The stride of 0 means tightly packed rows; a result of 0 means failure, explained in
    // message.
    if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot write " + path + ": " + png.message);
    }
}
