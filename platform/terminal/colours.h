// How an adapter colour is asked for at each of a terminal's colour depths: itself in
// 24-bit colour, else the nearest entry of the terminal's fixed palette.
#pragma once

#include <cstdint>
#include <string>

#include "platform/adapter.h"
#include "platform/frontends.h"

// A colour as the terminal is told it: 0xRRGGBB in 24-bit colour, else a palette index
// (16..255 of the 256-colour palette, 0..15 of the 16 ANSI colours).
using TerminalColour = std::uint32_t;

TerminalColour terminalColour(Rgb rgb, ColourDepth depth);

// The SGR parameters that select the colour ("38;2;r;g;b", "48;5;n", "91"), without the
// introducer and the final 'm'.
void appendSgrColour(std::string& out, TerminalColour colour, ColourDepth depth, bool foreground);
