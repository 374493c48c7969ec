// The two retrace-timed transfers between the engine's colour-table banks (engine/state.h)
// and the adapter, and the fades built on those transfers.
#pragma once

#include <cstdint>

#include "engine/state.h"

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
