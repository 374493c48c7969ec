// Which images a terminal shows, and how large its cells are, from its answers to the
// start-up queries: DA1's Sixel attribute, XTSMGRAPHICS, the kitty graphics query and
// the window reports of CSI 14 t and CSI 16 t.
#pragma once

#include <optional>
#include <string>

#include "platform/frontends.h"
#include "platform/terminal/imageencoder.h"
#include "platform/terminal/queries.h"

// The questions, to go into the start-up queries.
std::string graphicsQueries();

struct GraphicsAnswers {
    bool sixel = false, kitty = false;
    int cellWidth = 0, cellHeight = 0;  // 0: not said
    int areaWidth = 0, areaHeight = 0;  // the text area in pixels; 0: not said
    int maxWidth = 0, maxHeight = 0;    // the largest Sixel image; 0: not said
};

GraphicsAnswers readGraphicsAnswers(const TerminalAnswers& answers);

// The protocol to draw with: the one asked for, or in `automatic` the one the terminal
// has (kitty first: its colours are exact, Sixel's are whole percentages); none for `off`.
std::optional<ImageProtocol> chooseImageProtocol(GraphicsChoice choice, const GraphicsAnswers& answers);

// The screen the images go to: its size in cells and, in order of trust, the cell size
// the terminal reported, its text area divided by the cells, the pixels the kernel's
// window size gives, or else a VT340's 10x20.
ImageScreen imageScreenOf(
    const GraphicsAnswers& answers, int rows, int columns, int pixelWidth, int pixelHeight);
