// Finding the cells a new raster state changes (their bytes, their glyph, the blink
// phase of a blinking cell, the cursor's old and new cell, a colour they show), drawing
// their dots, and converting dots through the colours into the planes.
#include "platform/record/yuv_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rounds to the nearest integer after limiting to 0..255, so an out-of-range value saturates
// instead of wrapping in the cast.
std::uint8_t clamped(double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
}

constexpr int cells = VideoAdapter::columns * VideoAdapter::rows;

// True as soon as one line of the cell has a dot set; a cell without any takes its look from the
// background colour alone.
bool showsForeground(const RasterState& state, int cell) {
    for (int line = 0; line < cellHeight; ++line)
        if (shownDots(state, cell, line) != 0) return true;
    return false;
}

// Compares the bitmaps of one code in two fonts, so a cell whose bytes are unchanged is still
// redrawn when its character was redefined.
bool sameGlyph(const RasterState& a, const RasterState& b, std::uint8_t code) {
    return std::memcmp(&a.font[cellHeight * code], &b.font[cellHeight * code], cellHeight) == 0;
}

}  // namespace

// The planes share one buffer: Y from 0, U from uStart_, V from vStart_. At 720x400 and scale 1
// that is 288000 bytes of Y, then 72000 each of U and V. Each initializer uses earlier ones, so
// the members must be declared in this order.
YuvPicture::YuvPicture(int scale)
    : scale_(scale),
      width_(rasterWidth * scale),
      chromaWidth_((width_ + 1) / 2),
      uStart_(static_cast<std::size_t>(width_) * rasterHeight * scale),
      vStart_(uStart_ + static_cast<std::size_t>(chromaWidth_) * ((rasterHeight * scale + 1) / 2)) {}

void YuvPicture::update(const RasterState& state) {
    // Made at the first picture: a recorder that takes RGB never needs them.
    if (!drawn_) {
        planes_.resize(vStart_ + (vStart_ - uStart_));
        // Enlarged across but not down: one row per raster line, which convert() repeats.
        dots_.resize(static_cast<std::size_t>(width_) * rasterHeight);
    }
    // Must run while drawn_ still holds the previous state, which it compares with.
    const std::bitset<16> recoloured = takeColours(state);
    const bool blinkTurned = drawn_ && drawn_->blinkShown != state.blinkShown;
    const bool cursorMoved = drawn_ && (drawn_->cursorCell != state.cursorCell ||
                                        drawn_->cursorFirstLine != state.cursorFirstLine ||
                                        drawn_->cursorLastLine != state.cursorLastLine);
    // The first and last column of each row whose cells are converted again.
    std::array<int, VideoAdapter::rows> first, last;
    // An empty range: first stays above last in a row where nothing changes, and the row is
    // skipped below.
    first.fill(VideoAdapter::columns);
    last.fill(-1);
    for (int cell = 0; cell < cells; ++cell) {
        const std::uint8_t code = state.cells[2 * cell], attribute = state.cells[2 * cell + 1];
        // The !drawn_ test comes first so that the later ones may dereference it.
        const bool redrawn = !drawn_ ||
                             std::memcmp(&drawn_->cells[2 * cell], &state.cells[2 * cell], 2) != 0 ||
                             !sameGlyph(*drawn_, state, code) || (blinkTurned && (attribute & 0x80) != 0) ||
                             (cursorMoved && (cell == drawn_->cursorCell || cell == state.cursorCell));
        if (redrawn) drawCell(state, cell);
        // A fade leaves a black background black: a blank cell on it stays as it was.
        if (redrawn || recoloured[backgroundColour(attribute)] ||
            (recoloured[foregroundColour(attribute)] && showsForeground(state, cell))) {
            const int row = cell / VideoAdapter::columns, column = cell % VideoAdapter::columns;
            // Unchanged cells between two changed ones are converted too; their dots are still
            // valid, so they come out the same.
            first[row] = std::min(first[row], column);
            last[row] = std::max(last[row], column);
        }
    }
    for (int row = 0; row < VideoAdapter::rows; ++row) {
        if (first[row] > last[row]) continue;
        convert(
            first[row] * cellWidth, row * cellHeight, (last[row] + 1) * cellWidth, (row + 1) * cellHeight);
    }
    drawn_ = state;
}

// Reports a colour only if its converted bytes differ: two RGB values that round to the same Y, U
// and V cause no conversion.
std::bitset<16> YuvPicture::takeColours(const RasterState& state) {
    std::bitset<16> changed;
    for (int i = 0; i < 16; ++i) {
        if (drawn_ && drawn_->colours[i] == state.colours[i]) continue;
        const Rgb c = state.colours[i];
        const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
        // Full-range RGB to limited-range BT.709. White gives Y 16 + 219 = 235 with U and V 128;
        // pure blue has y 0.0722, so U is 128 + 224 * 0.5 = 240.
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const std::uint8_t luma = clamped(16 + 219 * y), u = clamped(128 + 224 * (b - y) / 1.8556),
                           v = clamped(128 + 224 * (r - y) / 1.5748);
        // Compared before the stores below overwrite the old values.
        changed[i] = !drawn_ || luma != y_[i] || u != u_[i] || v != v_[i];
        y_[i] = luma;
        u_[i] = u;
        v_[i] = v;
    }
    return changed;
}

// Stores colour numbers, not colours, so a palette change needs only convert() and no redrawing.
void YuvPicture::drawCell(const RasterState& state, int cell) {
    const int scale = scale_;
    const std::uint8_t attribute = state.cells[2 * cell + 1];
    const auto fg = static_cast<std::uint8_t>(foregroundColour(attribute));
    const auto bg = static_cast<std::uint8_t>(backgroundColour(attribute));
    std::uint8_t* row = &dots_[static_cast<std::size_t>(cell / VideoAdapter::columns) * cellHeight * width_ +
                               static_cast<std::size_t>(cell % VideoAdapter::columns) * cellWidth * scale];
    for (int line = 0; line < cellHeight; ++line, row += width_) {
        const unsigned dots = shownDots(state, cell, line);
        std::uint8_t* out = row;
        // The highest bit is the leftmost dot.
        for (int bit = cellWidth - 1; bit >= 0; --bit) {
            const std::uint8_t colour = ((dots >> bit) & 1u) != 0 ? fg : bg;
            for (int copy = 0; copy < scale; ++copy) *out++ = colour;
        }
    }
}

// Takes a box in unenlarged dots, right and bottom exclusive. dots_ and the colour tables must
// already be current.
void YuvPicture::convert(int left, int top, int right, int bottom) {
    // Local copies, so that the stores into the planes need not reload them.
    const std::array<std::uint8_t, 16> ys = y_, us = u_, vs = v_;
    const int scale = scale_, start = left * scale, end = right * scale;
    std::uint8_t* const luma = planes_.data();
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* const colours = &dots_[static_cast<std::size_t>(y) * width_];
        std::uint8_t* const first = luma + static_cast<std::size_t>(y) * scale * width_;
        for (int x = start; x < end; ++x) first[x] = ys[colours[x]];
        // The remaining rows of each dot are copies of the first, limited to the converted span.
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(first + static_cast<std::size_t>(copy) * width_ + start, first + start, end - start);
    }
    // A chroma sample's block begins at luma pixel (2x, 2y).
    std::uint8_t* const u = luma + uStart_;
    std::uint8_t* const v = luma + vStart_;
    // Rounding both bounds up gives each sample to the box holding its top left pixel. At scale 1,
    // a box from 9 to 18 converts samples 5 to 8; sample 4, at pixel 8, belongs to the box on its
    // left.
    for (int cy = (top * scale + 1) / 2; cy < (bottom * scale + 1) / 2; ++cy) {
        const std::uint8_t* const colours = &dots_[static_cast<std::size_t>(2 * cy / scale) * width_];
        const std::size_t row = static_cast<std::size_t>(cy) * chromaWidth_;
        for (int cx = (start + 1) / 2; cx < (end + 1) / 2; ++cx) {
            u[row + cx] = us[colours[2 * cx]];
            v[row + cx] = vs[colours[2 * cx]];
        }
    }
}
