// The raster of one 720x400 frame of the busiest picture against a per-pixel loop that
// looks up cell, glyph row and colour for every dot.
#include <stdexcept>

#include "bench/micro/registry.h"
#include "bench/support/catalogue_pictures.h"
#include "engine/pictures.h"
#include "platform/raster.h"

namespace {

// Draws a RasterState dot by dot, working out cell, glyph bit and colour afresh each time, as a
// yardstick for rasterize. Registration renders one shared state through both before handing
// copies of it to the timed loops, so both sides draw the same frame.
void referenceRasterize(const RasterState& state, RgbImage& image) {
    image.resize(rasterWidth, rasterHeight);
    for (int y = 0; y < rasterHeight; ++y) {
        for (int x = 0; x < rasterWidth; ++x) {
            const int row = y / cellHeight, line = y % cellHeight;
            const int column = x / cellWidth, dot = x % cellWidth;
            const int cell = row * VideoAdapter::columns + column;
            const std::uint8_t code = state.cells[2 * cell];
            const std::uint8_t attribute = state.cells[2 * cell + 1];
            const std::uint8_t glyphRow = state.font[16 * code + line];
            bool lit;
            if (dot < 8) {
                lit = (glyphRow >> (7 - dot)) & 1;
            } else {
                // Dots past the eighth have no bit in the font byte, so other codes leave them in
                // the background colour.
                lit = code >= 0xC0 && code <= 0xDF &&
                      (glyphRow & 1);  // line-drawing codes repeat the eighth dot
            }
            if ((attribute & 0x80) != 0 && !state.blinkShown) lit = false;
            // Tested after blinking, so the cursor still shows over a character in its hidden
            // phase.
            if (cell == state.cursorCell && line >= state.cursorFirstLine && line <= state.cursorLastLine)
                lit = true;
            // Bit 7 means blink, which leaves three bits for the background: 0x9E is colour 14 on
            // colour 1, blinking.
            const Rgb colour = lit ? state.colours[attribute & 0x0F] : state.colours[(attribute >> 4) & 0x07];
            std::uint8_t* pixel = &image.pixels[3 * (static_cast<std::size_t>(y) * rasterWidth + x)];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }
}

RasterState busyState() {
    VideoAdapter video = adapterShowing("M1-07");
    video.cursorRow = 24;  // a cursor showing, so both draw it
    return rasterState(video, 0);
}

}  // namespace

void registerRasterBenchmarks() {
    const RasterState state = busyState();
    RgbImage ours, reference;
    rasterize(state, ours);
    referenceRasterize(state, reference);
    // Throwing here keeps a pair that draws different pictures from being timed.
    if (ours.pixels != reference.pixels) throw std::logic_error("the reference raster differs");
    addMicroPair(
        {"raster/frame",
         "raster of one 720x400 frame of M1-07",
         "pixels",
         static_cast<double>(rasterWidth) * rasterHeight},
        [state](benchmark::State& run) {
            RgbImage image;
            for (auto _ : run) {
                rasterize(state, image);
                benchmark::DoNotOptimize(image.pixels.data());
            }
        },
        [state](benchmark::State& run) {
            RgbImage image;
            for (auto _ : run) {
                referenceRasterize(state, image);
                benchmark::DoNotOptimize(image.pixels.data());
            }
        });
}
