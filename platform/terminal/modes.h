// The sequences that take a terminal for the page and give it back, as its terminfo entry
// allows: its alternate screen where it has one, its keypad mode, its line drawing.
#pragma once

#include <string>

#include "platform/terminal/terminfo.h"

struct TerminalModes {
    std::string take, giveBack;
};

// `lineDrawing`: glyphs go out narrow, line drawing between these strings.
TerminalModes terminalModes(const TermInfo& terminfo, bool lineDrawing);
