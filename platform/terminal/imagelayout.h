// Where the adapter's picture goes in a terminal that shows images: its scale (whole
// numbers where they fit, else the largest that fits), centred, and the block of terminal
// cells the image is sent into.
#pragma once

#include <vector>

// What is known about the terminal's screen, in cells and pixels.
struct ImageScreen {
    int rows = 0, columns = 0;
    int cellWidth = 0, cellHeight = 0;
    int maxWidth = 0, maxHeight = 0;  // the largest image the terminal draws; 0: no limit known
};

struct ImageLayout {
    int width = 0, height = 0;  // the scaled picture, in pixels
    // The terminal cells the image covers: the picture with the black margin that fills
    // its first and last cells.
    int row = 0, column = 0, rows = 0, columns = 0;
    int cellWidth = 0, cellHeight = 0;
    // For each pixel column and row of that block, the picture's pixel shown there, or -1
    // in the margin.
    std::vector<int> sourceX, sourceY;

    int canvasWidth() const { return columns * cellWidth; }
    int canvasHeight() const { return rows * cellHeight; }
};

// The layout for a picture of `sourceWidth` x `sourceHeight` pixels.
ImageLayout layOutImage(const ImageScreen& screen, int sourceWidth, int sourceHeight);
