// Fitting the picture into the terminal: the scale, the centring and the pixel maps.
#include "platform/terminal/imagelayout.h"

#include <algorithm>

namespace {

// For each of `count` pixels from `start` in the block, the source pixel it shows.
std::vector<int> pixelMap(int count, int start, int scaled, int source) {
    // Pixels outside the scaled picture keep -1, which the encoder paints black.
    std::vector<int> map(static_cast<std::size_t>(count), -1);
    for (int i = 0; i < count; ++i) {
        const int at = i - start;
        // Since `at` is below `scaled`, the result stays below `source`. At double size, 1440
        // pixels for 720, pixels 4 and 5 both show source pixel 2. The product is taken in 64 bits
        // so that it cannot overflow.
        if (at >= 0 && at < scaled) map[i] = static_cast<int>(static_cast<long long>(at) * source / scaled);
    }
    return map;
}

}  // namespace

ImageLayout layOutImage(const ImageScreen& screen, int sourceWidth, int sourceHeight) {
    ImageLayout layout;
    // At least 1, as the cell size is a divisor below.
    layout.cellWidth = std::max(screen.cellWidth, 1);
    layout.cellHeight = std::max(screen.cellHeight, 1);
    const int screenWidth = screen.columns * layout.cellWidth;
    const int screenHeight = screen.rows * layout.cellHeight;
    // The image also takes up to a cell of margin on each side.
    int fitWidth = screenWidth, fitHeight = screenHeight;
    // Rounding out to whole cells adds less than a cell on each side, so two are held back: a
    // limit of 1000 with 10-pixel cells leaves 980.
    if (screen.maxWidth > 0) fitWidth = std::min(fitWidth, screen.maxWidth - 2 * layout.cellWidth);
    if (screen.maxHeight > 0) fitHeight = std::min(fitHeight, screen.maxHeight - 2 * layout.cellHeight);
    fitWidth = std::max(fitWidth, 1);
    fitHeight = std::max(fitHeight, 1);

    // Whole division gives 0 when the picture does not fit at its own size, which selects the
    // fractional branches.
    const int scale = std::min(fitWidth / sourceWidth, fitHeight / sourceHeight);
    if (scale >= 1) {
        layout.width = sourceWidth * scale;
        layout.height = sourceHeight * scale;
    } else if (static_cast<long long>(fitWidth) * sourceHeight <=
               static_cast<long long>(fitHeight) * sourceWidth) {
        // Width is the tighter limit here, so it is filled and the height follows in proportion.
        layout.width = fitWidth;
        layout.height =
            std::max(1, static_cast<int>(static_cast<long long>(fitWidth) * sourceHeight / sourceWidth));
    } else {
        layout.height = fitHeight;
        layout.width =
            std::max(1, static_cast<int>(static_cast<long long>(fitHeight) * sourceWidth / sourceHeight));
    }

    const int left = std::max(0, (screenWidth - layout.width) / 2);
    const int top = std::max(0, (screenHeight - layout.height) / 2);
    layout.column = left / layout.cellWidth;
    layout.row = top / layout.cellHeight;
    // The right edge is rounded up to a whole cell. With left 37, width 720 and 10-pixel cells,
    // column is 3 and the edge at 757 gives 76 - 3 = 73 columns; the picture then starts 7 pixels
    // into the block.
    layout.columns = (left + layout.width + layout.cellWidth - 1) / layout.cellWidth - layout.column;
    layout.rows = (top + layout.height + layout.cellHeight - 1) / layout.cellHeight - layout.row;
    layout.sourceX =
        pixelMap(layout.canvasWidth(), left - layout.column * layout.cellWidth, layout.width, sourceWidth);
    layout.sourceY =
        pixelMap(layout.canvasHeight(), top - layout.row * layout.cellHeight, layout.height, sourceHeight);
    return layout;
}
