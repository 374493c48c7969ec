// The players' 4:2:0 picture kept up to date cell by cell: after every kind of change
// (a cell, a glyph, a colour, the blink phase, the cursor) its planes are those of the
// whole raster converted afresh, at even and odd scales.
#include "platform/record/yuv_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

// Works out a picture's planes the slow, plain way and compares them byte for byte with those
// YuvPicture maintains through its updates. The reference rasterizes the state, converts each dot
// once, then enlarges the result into a luma plane followed by two chroma planes of half the width
// and height. For each scale, one state and one picture go through the whole list of changes, so
// anything an update fails to redraw stays stale and shows up in the comparison.
struct Yuv {
    std::uint8_t y, u, v;
};

// BT.709, limited range.
Yuv converted(Rgb c) {
    // Pure red, for example, has y = 0.2126 and gives the levels 63, 102 and 240; white gives 235,
    // 128 and 128.
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const auto level = [](double value) { return static_cast<std::uint8_t>(std::lround(value)); };
    return {level(16 + 219 * y), level(128 + 224 * (b - y) / 1.8556), level(128 + 224 * (r - y) / 1.5748)};
}

// The raster enlarged to `scale`, each chroma sample that of the dot under its block's
// top-left pixel.
std::vector<std::uint8_t> wholePicture(const RasterState& state, int scale) {
    RgbImage dots;
    rasterize(state, dots);
    std::vector<Yuv> dotColours;
    for (int y = 0; y < rasterHeight; ++y) {
        for (int x = 0; x < rasterWidth; ++x) {
            const std::uint8_t* p = dots.pixel(x, y);
            dotColours.push_back(converted({p[0], p[1], p[2]}));
        }
    }
    const auto dot = [&](int x, int y) { return dotColours[static_cast<std::size_t>(y) * rasterWidth + x]; };
    const int width = rasterWidth * scale, height = rasterHeight * scale;
    // Rounded up, so an odd last column or row would still get a chroma sample.
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    std::vector<std::uint8_t> planes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) planes.push_back(dot(x / scale, y / scale).y);
    for (const auto part : {&Yuv::u, &Yuv::v}) {
        // The doubling comes before the division: at scale 3, chroma column 1 is pixel 2 and takes
        // dot 0, column 2 is pixel 4 and takes dot 1.
        for (int y = 0; y < chromaHeight; ++y)
            for (int x = 0; x < chromaWidth; ++x) planes.push_back(dot(2 * x / scale, 2 * y / scale).*part);
    }
    return planes;
}

RasterState screenOfText() {
    RasterState state{};
    // A fixed seed gives the same screen in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (std::uint8_t& byte : state.cells) byte = static_cast<std::uint8_t>(random());
    for (std::uint8_t& row : state.font) row = static_cast<std::uint8_t>(random());
    // Sixteen different colours: red rises from 0 to 255 while green falls from 255 to 120.
    for (int i = 0; i < 16; ++i)
        state.colours[i] = {static_cast<std::uint8_t>(17 * i), static_cast<std::uint8_t>(255 - 9 * i), 40};
    state.blinkShown = true;
    state.cursorCell = 5 * VideoAdapter::columns + 7;
    state.cursorFirstLine = 14;
    state.cursorLastLine = 15;
    return state;
}

void setCell(RasterState& s, int cell, std::uint8_t code, std::uint8_t attribute) {
    s.cells[2 * cell] = code;
    s.cells[2 * cell + 1] = attribute;
}

TEST(YuvPicture, EveryChangeShowsAsTheWholePictureConvertedAfresh) {
    const struct {
        const char* name;
        std::function<void(RasterState&)> change;
    } changes[] = {
        {"the first picture", [](RasterState&) {}},
        {"one cell, at the right edge", [](RasterState& s) { setCell(s, 79, 'A', 0x1E); }},
        {"a cell at the bottom left", [](RasterState& s) { setCell(s, 24 * 80, 0xC4, 0x4F); }},
        {"a glyph", [](RasterState& s) { s.font[16 * 'A' + 3] ^= 0xFF; }},
        {"the blink phase", [](RasterState& s) { s.blinkShown = false; }},
        {"the cursor's lines", [](RasterState& s) { s.cursorFirstLine = 0; }},
        {"the cursor to another cell", [](RasterState& s) { s.cursorCell = 1999; }},
        {"the cursor hidden", [](RasterState& s) { s.cursorCell = -1; }},
        {"one colour",
         [](RasterState& s) {
             s.colours[6] = {1, 2, 3};
         }},
        {"every colour",
         [](RasterState& s) {
             // The right side is built in full before it is assigned, so no channel is overwritten
             // too early; colour 6 goes from 1, 2, 3 to 3, 1, 2.
             for (Rgb& c : s.colours) c = {c.b, c.r, c.g};
         }},
        {"nothing", [](RasterState&) {}},
    };
    for (const int scale : {1, 2, 3}) {
        YuvPicture picture(scale);
        RasterState state = screenOfText();
        for (const auto& c : changes) {
            c.change(state);
            picture.update(state);
            EXPECT_TRUE(picture.planes() == wholePicture(state, scale))
                << "scale " << scale << ": " << c.name;
        }
    }
}

}  // namespace
