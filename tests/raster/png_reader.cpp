// PNG reading through libpng's simplified API, crops and picture comparison for tests.
#include "tests/raster/png_reader.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

// Decodes a PNG into a packed RgbImage, cuts rectangles out of one and reports where two differ,
// so that tests can check written files and rasters pixel by pixel. Reading goes in two steps:
// libpng first parses the header, which gives the size for the buffer, then decodes into that
// buffer. The comparison returns text rather than a bool, so an expectation against "" prints the
// place of the mismatch.
RgbImage readPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        throw std::runtime_error("cannot read " + path + ": " + png.message);
    }
    // Set between the two calls: the first fills in the file's own format, and the second converts
    // to whatever stands here.
    png.format = PNG_FORMAT_RGB;
    RgbImage image;
    image.resize(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 means rows packed without padding, which is how pixels is laid out.
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot read " + path + ": " + png.message);
    }
    return image;
}

// The rectangle must lie wholly inside the image, since nothing here clips it.
RgbImage crop(const RgbImage& image, int x, int y, int width, int height) {
    RgbImage part;
    part.resize(width, height);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* from = image.pixel(x, y + row);
        std::copy(from, from + 3 * width, &part.pixels[3 * static_cast<std::size_t>(row) * width]);
    }
    return part;
}

// The sizes are compared first, because the pixel loop uses the expected size for both pictures.
// The scan runs row by row from the top and stops at the first pixel that differs.
std::string firstDifference(const RgbImage& expected, const RgbImage& actual) {
    char text[160];
    if (expected.width != actual.width || expected.height != actual.height) {
        std::snprintf(text,
                      sizeof text,
                      "size %dx%d, expected %dx%d",
                      actual.width,
                      actual.height,
                      expected.width,
                      expected.height);
        return text;
    }
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::uint8_t* e = expected.pixel(x, y);
            const std::uint8_t* a = actual.pixel(x, y);
            if (e[0] != a[0] || e[1] != a[1] || e[2] != a[2]) {
                std::snprintf(text,
                              sizeof text,
                              "pixel (%d, %d) is %02X%02X%02X, expected %02X%02X%02X",
                              x,
                              y,
                              a[0],
                              a[1],
                              a[2],
                              e[0],
                              e[1],
                              e[2]);
                return text;
            }
        }
    }
    return "";
}
