// How an adapter colour is asked for at each of a terminal's colour paths: itself in 24-bit
// colour, else the nearest entry of the terminal's fixed palette, or, where the terminal's
// 16-colour palette is set from the colour table, that entry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/adapter.h"
#include "platform/frontends.h"

inline bool setsPalette(ColourDepth depth) {
    return depth == ColourDepth::terminalPalette || depth == ColourDepth::consolePalette;
}

// A colour as the terminal is told it: 0xRRGGBB in 24-bit colour, else a palette index
// (16..255 of the 256-colour palette, 0..15 of the 16 ANSI colours, in ANSI order).
using TerminalColour = std::uint32_t;

TerminalColour terminalColour(Rgb rgb, ColourDepth depth);

// The SGR parameters that select the colour ("38;2;r;g;b", "48;5;n", "91"), without the
// introducer and the final 'm'.
void appendSgrColour(std::string& out, TerminalColour colour, ColourDepth depth, bool foreground);
