// The VGA picture as 4:2:0 YUV for the players' codecs: BT.709, limited range, every dot
// enlarged to a block, kept up to date cell by cell from the raster state.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster.h"

// The picture of a raster state with every dot `scale` x `scale` pixels, as yuv420p
// planes. Each chroma sample is that of the dot under its block's top-left pixel: with an
// even scale every block lies within one dot, so no colour bleeds into the next.
//
// The dots are kept as attribute colours, and only the cells that look different from
// the last picture are drawn again (a blinking cursor is one cell, not the screen); a
// change of colour converts the dots of the cells that show it, with no glyph drawn.
class YuvPicture {
public:
    explicit YuvPicture(int scale);
    void update(const RasterState& state);
    const std::vector<std::uint8_t>& planes() const { return planes_; }

private:
    // The colours of `state` as YUV; returns those that changed.
    std::bitset<16> takeColours(const RasterState& state);
    void drawCell(const RasterState& state, int cell);
    // The dots in columns [left, right) of rows [top, bottom) into the planes.
    void convert(int left, int top, int right, int bottom);

    int scale_, width_, chromaWidth_;
    std::size_t uStart_, vStart_;                   // where the chroma planes begin in planes_
    std::array<std::uint8_t, 16> y_{}, u_{}, v_{};  // the attribute colours
    std::vector<std::uint8_t> dots_;                // the attribute colour of every dot
    std::optional<RasterState> drawn_;
    std::vector<std::uint8_t> planes_;
};
