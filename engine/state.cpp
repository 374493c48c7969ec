// The engine's shared records and their reset.
#include "engine/state.h"

#include "engine/console.h"
#include "engine/palette.h"

// Storage for the globals that the engine and the scripts share; resetEngine refills the plain
// records itself, does not assign textAttribute or startupAttribute, and calls startPlatform last.
MovieSettings movieSettings;
std::uint8_t lastKey = 0;
std::uint8_t textAttribute = 7;
std::uint8_t startupAttribute = 7;
PageLine PageLines[pageLineCount];
std::uint8_t chasePhase = 0;
PaletteBanks paletteBanks;

void resetEngine() {
    movieSettings = MovieSettings{};
    lastKey = 0;
    for (PageLine& line : PageLines) line = PageLine{};
    chasePhase = 0;
    paletteInit();
    startPlatform();
}
