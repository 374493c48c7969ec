// The engine's shared records, through which the scripts drive it: the viewer's settings,
// the last key, the text attribute, the page lines, the chase phase and the colour-table
// banks; and the one reset that gives them their start values.
#pragma once

#include <cstdint>

#include "engine/machine.h"

struct MovieSettings {
    bool effectsEnabled = true;
    std::uint8_t messageStyle = 1;  // 1 Typewriter, 2 Flash, 3 Weird
};
extern MovieSettings movieSettings;

extern std::uint8_t lastKey;  // the last key read by the dialogue, a wait, a menu or the gallery

extern std::uint8_t textAttribute;     // used by every write, clear, insert and scroll
extern std::uint8_t startupAttribute;  // the attribute under the cursor at start, blink cleared

inline constexpr int pageLineCapacity = 80;
inline constexpr int pageLineCount = 15;

struct PageLine {
    std::uint8_t length = 0;  // 0 is a blank line
    std::uint8_t chars[pageLineCapacity] = {};
};

// Line k of a page (1..15) is PageLines[k - 1].
extern PageLine PageLines[pageLineCount];

extern std::uint8_t chasePhase;  // set by the script just before its chase loop

struct PaletteBanks {
    std::uint8_t live[paletteBytes];        // what the transfers move; every fade step computes here
    std::uint8_t complement[paletteBytes];  // 63 - saved, rebuilt by every fade from white
    std::uint8_t saved[paletteBytes];       // the colours the last blackOut or whiteOut found
};
extern PaletteBanks paletteBanks;

// Every record back to its start value, the palette banks cleared, and the text screen
// taken as the command line left it (startPlatform). A program calls it once after
// starting the machine; a test machine calls it for every test.
void resetEngine();
