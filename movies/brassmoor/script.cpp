// Movie one's script, stretch by stretch; it has no branches.
#include "movies/brassmoor/script.h"

#include "movies/brassmoor/scenes.h"

void playBrassmoor() {
    playOpening();
    runComputerMenu();
    playTracking();
    runAddressAnalysis();
    playEnding();
}
