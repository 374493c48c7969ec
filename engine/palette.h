// The engine's three copies of the display's colour table, the two retrace-timed
// transfers between them and the adapter, and the fades built on those transfers.
#pragma once

#include <cstdint>

inline constexpr int paletteBytes = 768;  // 256 entries of red, green, blue, 0..63 each

struct PaletteBanks {
    std::uint8_t live[paletteBytes];        // what the transfers move; every fade step computes here
    std::uint8_t complement[paletteBytes];  // 63 - saved, rebuilt by every fade from white
    std::uint8_t saved[paletteBytes];       // the colours the last blackOut or whiteOut found
};
extern PaletteBanks paletteBanks;

// Every operation but paletteInit is for callers that have checked effectsEnabled.
void paletteInit();
void readPalette();
void writePalette();
void blackOut();
void whiteOut();
void fadeInFromBlack(std::int16_t n);  // n + 1 writes from black to saved
void fadeInFromWhite(std::int16_t n);  // n + 1 writes from white to saved
void savePalette();
void fadeOut(std::int16_t p);  // keeps p per cent per step; 62 writes for 99
