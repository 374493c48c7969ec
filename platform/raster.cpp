// Mode 3 rasterisation: glyph rows widened to nine dots, blink and cursor phases, and
// colours through the attribute controller and the DAC.
#include "platform/raster.h"

#include <algorithm>
#include <array>
#include <cstring>

void RgbImage::resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    // The cast comes first so that the whole product is computed in size_t rather than int; a
    // 720x400 picture takes 864000 bytes.
    pixels.resize(3 * static_cast<std::size_t>(newWidth) * newHeight);
}

RasterState rasterState(const VideoAdapter& video, std::uint64_t frame) {
    RasterState state;
    state.cells = video.cells;
    state.font = video.font;
    for (int i = 0; i < 16; ++i) state.colours[i] = video.colour(i);
    state.blinkShown = VideoAdapter::blinkOn(frame);
    // The bounds matter because cells are numbered straight through the page: a cursor at row 0,
    // column 80 would otherwise show up as cell 80, the first of row 1.
    const bool cursorShown = state.blinkShown && video.cursorVisible() &&
                             video.cursorRow < VideoAdapter::rows &&
                             video.cursorColumn < VideoAdapter::columns;
    // A hidden cursor gets the same three values wherever it stands, so moving it unseen leaves
    // two states equal. The empty line range 0 to -1 matches no scan line.
    state.cursorCell = cursorShown ? video.cursorRow * VideoAdapter::columns + video.cursorColumn : -1;
    state.cursorFirstLine = cursorShown ? video.cursorFirstLine() : 0;
    state.cursorLastLine = cursorShown ? video.cursorLastLine() : -1;
    return state;
}

void rasterize(const RasterState& state, RgbImage& image) {
    image.resize(rasterWidth, rasterHeight);
    // Colours as 0x00BBGGRR, stored four bytes at a time into a scan line with one byte of
    // slack: each store's fourth byte is overwritten by the next dot. Selecting with a mask
    // rather than a branch keeps this at a fraction of a millisecond a frame.
    std::array<std::uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i) {
        const Rgb c = state.colours[i];
        // Red sits in the low byte, which a little-endian machine stores first, giving the R, G, B
        // order of RgbImage.
        colours[i] = c.r | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16);
    }
    constexpr std::size_t lineBytes = 3 * rasterWidth;
    std::array<std::uint8_t, lineBytes + 1> scanLine;
    std::uint8_t* target = image.pixels.data();
    for (int row = 0; row < VideoAdapter::rows; ++row) {
        for (int line = 0; line < cellHeight; ++line) {
            std::uint8_t* out = scanLine.data();
            for (int cell = row * VideoAdapter::columns; cell < (row + 1) * VideoAdapter::columns; ++cell) {
                const std::uint8_t attribute = state.cells[2 * cell + 1];
                const std::uint32_t fg = colours[foregroundColour(attribute)];
                const std::uint32_t bg = colours[backgroundColour(attribute)];
                const unsigned dots = shownDots(state, cell, line);
                for (int bit = cellWidth - 1; bit >= 0; --bit) {
                    // A set bit makes the mask all ones, and bg ^ (fg ^ bg) is fg; a clear bit
                    // makes it zero and leaves bg.
                    const std::uint32_t c = bg ^ ((fg ^ bg) & (0u - ((dots >> bit) & 1u)));
                    std::memcpy(out, &c, 4);
                    out += 3;
                }
            }
            // Only the 2160 picture bytes are copied, so the slack byte never reaches the image;
            // the returned end is where the next scan line starts.
            target = std::copy_n(scanLine.data(), lineBytes, target);
        }
    }
}

void rasterize(const VideoAdapter& video, std::uint64_t frame, RgbImage& image) {
    rasterize(rasterState(video, frame), image);
}

void scaleImage(const RgbImage& source, int factor, RgbImage& scaled) {
    // Factors below 1 count as 1. The target is resized before the source is read, so the two must
    // be different images.
    factor = std::max(factor, 1);
    scaled.resize(source.width * factor, source.height * factor);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(scaled.width);
    std::uint8_t* out = scaled.pixels.data();
    for (int y = 0; y < source.height; ++y) {
        std::uint8_t* rowStart = out;
        for (int x = 0; x < source.width; ++x) {
            const std::uint8_t* p = source.pixel(x, y);
            for (int i = 0; i < factor; ++i) out = std::copy(p, p + 3, out);
        }
        // The first widened row is complete by now and is repeated factor - 1 times: at factor 3,
        // two copies follow it.
        for (int i = 1; i < factor; ++i) out = std::copy(rowStart, rowStart + rowBytes, out);
    }
}

RgbImage rasterImage(const VideoAdapter& video, std::uint64_t frame, int scale) {
    RgbImage image;
    rasterize(video, frame, image);
    if (scale <= 1) return image;
    RgbImage scaled;
    scaleImage(image, scale, scaled);
    return scaled;
}
