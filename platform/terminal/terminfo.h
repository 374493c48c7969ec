// What the terminfo database says of the terminal: its colours, whether it erases in the
// current background colour, its alternate screen, keypad and line-drawing strings, and
// the strings its keys send.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/keycodes.h"

struct TermInfo {
    bool found = false;
    int colours = 0;                  // "colors"; 0 when unknown
    bool directColour = false;        // the RGB or Tc extension
    bool backgroundErase = false;     // "bce"
    bool editsCharacters = false;     // "dch" and "ich" (or their one-character forms)
    bool alternateScreen = false;     // "smcup": it has a screen of its own for full-screen programs
    std::string keypadOn, keypadOff;  // "smkx", "rmkx": the keys then send `keys`
    std::string lineDrawingEnable;    // "enacs": sent once before the others
    std::string lineDrawingOn, lineDrawingOff;  // "smacs", "rmacs"
    std::string lineDrawingChars;               // "acsc": pairs of a VT100 character and its own
    std::vector<std::pair<std::string, NamedKey>> keys;
};

// The entry for `term` (nullptr: $TERM); an empty record when there is none.
TermInfo readTermInfo(const char* term, int fd);
