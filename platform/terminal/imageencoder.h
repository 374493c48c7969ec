// The adapter's picture as terminal images (Sixel or kitty): the raster of the window,
// scaled and centred, with only the bands of cells whose pixels changed sent again.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/adapter.h"
#include "platform/raster.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/imagelayout.h"

enum class ImageProtocol { sixel, kitty };

class ImageEncoder {
public:
    // `depth` only colours the cleared screen around the picture.
    ImageEncoder(ImageProtocol protocol, const ImageScreen& screen, ColourDepth depth, bool synchronized);

    ImageProtocol protocol() const { return protocol_; }
    const ImageLayout& layout() const { return layout_; }

    // A new screen size: the next frame clears the terminal and sends the whole picture.
    void setScreen(const ImageScreen& screen);
    // The terminal's content is unknown: the same, at this size.
    void forget();

    // Bytes from the last frame to the adapter as shown at retrace beat `frame`; empty
    // when no pixel changed.
    std::string encode(const VideoAdapter& video, std::uint64_t frame);

    // What to send before the terminal is given back: kitty's images are not part of the
    // text and are removed.
    std::string giveBack() const;

private:
    void markChangedCells(const RgbImage& raster);
    bool blockChanged(int row, int column) const;
    // The first and last block column of `row` with a change; (columns, -1) for none.
    std::pair<int, int> changedColumns(int row) const;
    // The cleared screen a first frame starts from.
    void appendClearScreen(std::string& out) const;
    void appendSixelBand(std::string& out, int firstRow, int lastRow, int firstColumn, int lastColumn);
    void appendKittyRow(std::string& out, int row);

    ImageProtocol protocol_;
    ColourDepth depth_;
    bool synchronized_;
    ImageLayout layout_;
    // For each block row and column, the picture's cell rows and columns it shows
    // (first, last; first > last in the margin).
    std::vector<std::pair<int, int>> rowCells_, columnCells_;
    RasterState state_{};
    bool stateValid_ = false;
    RgbImage raster_, sent_;  // this frame's picture and the one the terminal shows
    bool sentValid_ = false;
    std::vector<bool> changed_;  // per adapter cell, this frame
};
