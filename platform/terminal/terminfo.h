// What the terminfo database says of the terminal: its colours, whether it erases in the
// current background colour, and the strings its keys send.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/keycodes.h"

struct TermInfo {
    bool found = false;
    int colours = 0;               // "colors"; 0 when unknown
    bool directColour = false;     // the RGB or Tc extension
    bool backgroundErase = false;  // "bce"
    std::vector<std::pair<std::string, NamedKey>> keys;
};

// The entry for `term` (nullptr: $TERM); an empty record when there is none.
TermInfo readTermInfo(const char* term, int fd);
