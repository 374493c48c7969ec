// Image frames: the window's raster diffed cell by cell against what the terminal shows,
// the changed cells widened to the terminal cells they fall in, and those bands sent as
// Sixel images or kitty rows.
#include "platform/terminal/imageencoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/terminal/kittyimage.h"
#include "platform/terminal/sixel.h"

namespace {

constexpr const char* sixelCursorBeside = "\x1b[?8452h";
constexpr const char* sixelCursorBelow = "\x1b[?8452l";

// Rows and columns here count from 0 but the terminal's from 1, so row 0, column 0 goes out as ESC
// [1;1H.
std::string cursorTo(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The byte order has to match the key built in appendSixelBand's indexOf, since the two are
// compared there. The top byte stays zero.
std::uint32_t packed(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

// For each block of `cellSize` pixels, the first and last picture cell of `pictureCell`
// pixels that its pixels show.
std::vector<std::pair<int, int>> cellsShown(const std::vector<int>& map, int cellSize, int pictureCell) {
    // The range {1, 0} is empty, so a block that lies wholly in the margin keeps first > last and
    // blockChanged's loops never run for it.
    std::vector<std::pair<int, int>> cells(map.size() / static_cast<std::size_t>(cellSize), {1, 0});
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] < 0) continue;
        auto& [first, last] = cells[i / static_cast<std::size_t>(cellSize)];
        const int cell = map[i] / pictureCell;
        // Only a range that is still empty has first > last, so `first` is set once. The map never
        // decreases, which makes the latest cell the largest. With 10-pixel blocks, 9-pixel
        // picture cells, scale 1 and a margin of 7, block 0 shows source pixels 0 to 2, giving {0,
        // 0}, and block 1 shows 3 to 12, giving {0, 1}.
        if (first > last) first = cell;
        last = cell;
    }
    return cells;
}

}  // namespace

ImageEncoder::ImageEncoder(ImageProtocol protocol,
                           const ImageScreen& screen,
                           ColourDepth depth,
                           bool synchronized)
    : protocol_(protocol), depth_(depth), synchronized_(synchronized) {
    setScreen(screen);
}

void ImageEncoder::setScreen(const ImageScreen& screen) {
    // The layout comes first because both cell tables are derived from its maps. forget() is
    // needed as well: what was sent before sits at the old scale and position.
    layout_ = layOutImage(screen, rasterWidth, rasterHeight);
    rowCells_ = cellsShown(layout_.sourceY, layout_.cellHeight, cellHeight);
    columnCells_ = cellsShown(layout_.sourceX, layout_.cellWidth, cellWidth);
    forget();
}

void ImageEncoder::forget() {
    sentValid_ = false;
    stateValid_ = false;
}

void ImageEncoder::markChangedCells(const RgbImage& raster) {
    // Without a valid sent picture every cell counts as changed, and sent_ must not be read:
    // before the first frame it holds no raster to compare with.
    changed_.assign(VideoAdapter::rows * VideoAdapter::columns, !sentValid_);
    if (!sentValid_) return;
    // One scan line of a picture cell at three bytes a pixel. The comparison stops at the first
    // line that differs, so only unchanged cells cost all their lines.
    constexpr std::size_t tileBytes = 3 * cellWidth;
    for (int row = 0; row < VideoAdapter::rows; ++row) {
        for (int column = 0; column < VideoAdapter::columns; ++column) {
            for (int line = 0; line < cellHeight; ++line) {
                const int x = column * cellWidth, y = row * cellHeight + line;
                if (std::memcmp(raster.pixel(x, y), sent_.pixel(x, y), tileBytes) != 0) {
                    changed_[row * VideoAdapter::columns + column] = true;
                    break;
                }
            }
        }
    }
}

// When scaled, a terminal block can show parts of several picture cells, and one picture cell can
// reach into several blocks. One changed cell therefore marks every block that shows some of it.
bool ImageEncoder::blockChanged(int row, int column) const {
    const auto [firstRow, lastRow] = rowCells_[row];
    const auto [firstColumn, lastColumn] = columnCells_[column];
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (changed_[r * VideoAdapter::columns + c]) return true;
        }
    }
    return false;
}

std::pair<int, int> ImageEncoder::changedColumns(int row) const {
    int left = layout_.columns, right = -1;
    for (int column = 0; column < layout_.columns; ++column) {
        if (!blockChanged(row, column)) continue;
        left = std::min(left, column);
        right = column;
    }
    return {left, right};
}

void ImageEncoder::appendClearScreen(std::string& out) const {
    // This assigns rather than appends, so it has to run before anything else is put into `out`.
    // The black background is set ahead of the erase, for terminals that erase in the current
    // background colour.
    out = "\x1b[0;";
    appendSgrColour(out, terminalColour({0, 0, 0}, depth_), depth_, false);
    out += "m\x1b[2J";
    if (protocol_ == ImageProtocol::kitty) out += kittyDeleteAll;
    // After a Sixel image the cursor stays on its last row, beside it, so that an image
    // on the bottom row does not scroll the screen.
    if (protocol_ == ImageProtocol::sixel) out += sixelCursorBeside;
}

std::string ImageEncoder::encode(const VideoAdapter& video, std::uint64_t frame) {
    const RasterState state = rasterState(video, frame);
    // An equal state means an equal picture, so rasterizing and comparing are skipped. After
    // forget() the state is not valid, and even an unchanged screen is sent again.
    if (stateValid_ && state == state_) return {};
    state_ = state;
    stateValid_ = true;
    rasterize(state_, raster_);
    markChangedCells(raster_);

    std::string out;
    if (!sentValid_) appendClearScreen(out);
    // Runs of block rows with a change, each with the span of its changed columns.
    int bandFirst = -1, bandLeft = 0, bandRight = 0;
    // The loop runs one row past the end. That extra row counts as unchanged and so closes a band
    // reaching the bottom.
    for (int row = 0; row <= layout_.rows; ++row) {
        const auto [left, right] = row < layout_.rows ? changedColumns(row) : std::pair{layout_.columns, -1};
        const bool rowChanged = right >= 0;
        // Kitty rows are sent one by one at full width, so no band is ever opened for this
        // protocol and the column span goes unused.
        if (rowChanged && protocol_ == ImageProtocol::kitty) {
            appendKittyRow(out, row);
            continue;
        }
        if (rowChanged && bandFirst < 0) {
            bandFirst = row;
            bandLeft = left;
            bandRight = right;
        } else if (rowChanged) {
            // The band is one rectangle around all its rows' changes: columns 5 to 7 in one row
            // and 2 to 6 in the next give 2 to 7 for both.
            bandLeft = std::min(bandLeft, left);
            bandRight = std::max(bandRight, right);
        } else if (bandFirst >= 0) {
            appendSixelBand(out, bandFirst, row - 1, bandLeft, bandRight);
            bandFirst = -1;
        }
    }
    // This has to follow the loop, because the bands and rows are cut from raster_. Afterwards
    // sent_ holds the new picture, and raster_ the older one, which the next rasterize() draws
    // over.
    std::swap(raster_, sent_);
    sentValid_ = true;
    // The state can change without altering a pixel; then there is nothing to wrap and the caller
    // gets an empty string.
    if (out.empty()) return out;
    if (synchronized_) out = "\x1b[?2026h" + out + "\x1b[?2026l";
    return out;
}

void ImageEncoder::appendSixelBand(
    std::string& out, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    const int x0 = firstColumn * layout_.cellWidth, x1 = (lastColumn + 1) * layout_.cellWidth;
    const int y0 = firstRow * layout_.cellHeight, y1 = (lastRow + 1) * layout_.cellHeight;
    const int width = x1 - x0, height = y1 - y0;

    // The picture's colours once each, then the margin's black.
    std::vector<Rgb> colours;
    // Kept parallel to `colours`: a key's position is the index of its colour. Indices are single
    // bytes, so the list must not exceed 256 entries.
    std::vector<std::uint32_t> keys;
    const auto indexOf = [&](Rgb c) {
        const std::uint32_t key = c.r | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16);
        const auto found = std::find(keys.begin(), keys.end(), key);
        if (found != keys.end()) return static_cast<std::uint8_t>(found - keys.begin());
        keys.push_back(key);
        colours.push_back(c);
        return static_cast<std::uint8_t>(keys.size() - 1);
    };
    for (const Rgb c : state_.colours) indexOf(c);
    // If the picture already uses black, the margin shares its index and no entry is added.
    const std::uint8_t margin = indexOf({0, 0, 0});

    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
    std::vector<std::uint8_t> sourceLine(rasterWidth);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* line = &indices[static_cast<std::size_t>(y - y0) * width];
        const int sy = layout_.sourceY[y];
        if (sy < 0) {
            std::fill(line, line + width, margin);
            continue;
        }
        // No packed pixel has its top byte set, so this value matches none and the first pixel is
        // always looked up. After that, a run of equal pixels costs one search.
        std::uint32_t lastKey = 0xFFFFFFFF;
        std::uint8_t lastIndex = 0;
        for (int x = 0; x < rasterWidth; ++x) {
            const std::uint32_t key = packed(raster_.pixel(x, sy));
            if (key != lastKey) {
                lastKey = key;
                // Each pixel's colour has to be among state_.colours; one that is not would get
                // the index just past the last key.
                lastIndex =
                    static_cast<std::uint8_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
            }
            sourceLine[x] = lastIndex;
        }
        for (int x = x0; x < x1; ++x) {
            const int sx = layout_.sourceX[x];
            line[x - x0] = sx < 0 ? margin : sourceLine[sx];
        }
    }
    out += cursorTo(layout_.row + firstRow, layout_.column + firstColumn);
    appendSixel(out, {width, height, width, indices.data(), colours});
}

// Sends the whole block row, margin included, however few of its columns changed. The number
// passed with the image is row + 1, so a given row has the same nonzero number in every frame.
void ImageEncoder::appendKittyRow(std::string& out, int row) {
    RgbImage image;
    image.resize(layout_.canvasWidth(), layout_.cellHeight);
    std::uint8_t* target = image.pixels.data();
    for (int y = row * layout_.cellHeight; y < (row + 1) * layout_.cellHeight; ++y) {
        const int sy = layout_.sourceY[y];
        for (int x = 0; x < layout_.canvasWidth(); ++x) {
            const int sx = layout_.sourceX[x];
            if (sx < 0 || sy < 0) {
                target = std::fill_n(target, 3, std::uint8_t{0});
            } else {
                target = std::copy_n(raster_.pixel(sx, sy), 3, target);
            }
        }
    }
    out += cursorTo(layout_.row + row, layout_.column);
    appendKittyImage(out, image, static_cast<std::uint32_t>(row + 1));
}

std::string ImageEncoder::giveBack() const {
    return protocol_ == ImageProtocol::kitty ? kittyDeleteAll : sixelCursorBelow;
}
