// The adapter's picture as a VGA monitor shows it in mode 3: 720x400 pixels of 9x16
// cells, drawn from the cell memory, the font table, the palette and the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/adapter.h"

// 8-bit RGB, three bytes a pixel, rows top to bottom.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    void resize(int newWidth, int newHeight);
    const std::uint8_t* pixel(int x, int y) const {
        return &pixels[3 * (static_cast<std::size_t>(y) * width + x)];
    }
};

inline constexpr int cellWidth = 9, cellHeight = 16;
inline constexpr int rasterWidth = VideoAdapter::columns * cellWidth;  // 720
inline constexpr int rasterHeight = VideoAdapter::rows * cellHeight;   // 400

// Everything the picture at one beat is drawn from: equal states give equal pictures, so
// a front-end can tell cheaply whether anything visible changed.
struct RasterState {
    std::array<std::uint8_t, screenBytes> cells;
    std::array<std::uint8_t, fontBytes> font;
    std::array<Rgb, 16> colours;  // attribute colours through the palette and the DAC
    bool blinkShown;              // bit-7 cells show their character
    int cursorCell;               // row * 80 + column; -1 when not shown at this beat
    int cursorFirstLine, cursorLastLine;
    friend bool operator==(const RasterState&, const RasterState&) = default;
};

// The colours of a cell's attribute byte: with blinking enabled bit 7 is the blink bit,
// leaving 8 background colours.
inline int foregroundColour(std::uint8_t attribute) { return attribute & 0x0F; }
inline int backgroundColour(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

// The nine dots that line `line` of cell `cell` shows in foreground colour, bit 8
// leftmost: its glyph row, hidden in the blink's off phase, covered by the cursor on the
// cursor's lines. The ninth dot repeats the eighth only for the line-drawing codes
// C0h..DFh (Line Graphics Enable is set in mode 3), so that horizontal lines and blocks
// join across cells; elsewhere it is background.
inline unsigned shownDots(const RasterState& state, int cell, int line) {
    if (cell == state.cursorCell && line >= state.cursorFirstLine && line <= state.cursorLastLine)
        return 0x1FF;
    const std::uint8_t code = state.cells[2 * cell];
    if ((state.cells[2 * cell + 1] & 0x80) != 0 && !state.blinkShown) return 0;
    const std::uint8_t glyphRow = state.font[16 * code + line];
    const unsigned ninth = (code >= 0xC0 && code <= 0xDF) ? (glyphRow & 1u) : 0u;
    return (unsigned{glyphRow} << 1) | ninth;
}

// The adapter at retrace beat `frame`, which fixes the blink phase of bit-7 cells and
// the cursor.
RasterState rasterState(const VideoAdapter& video, std::uint64_t frame);

// The picture of `state` into `image` (resized to 720x400; its storage is reused).
void rasterize(const RasterState& state, RgbImage& image);
void rasterize(const VideoAdapter& video, std::uint64_t frame, RgbImage& image);

// Every pixel as a `factor` x `factor` block.
void scaleImage(const RgbImage& source, int factor, RgbImage& scaled);

// The screen at `frame`, each pixel `scale` x `scale`.
RgbImage rasterImage(const VideoAdapter& video, std::uint64_t frame, int scale = 1);
