// Movie one's script, stretch by stretch; it has no branches.
#include "movies/brassmoor/script.h"

#include "engine/machine.h"
#include "movies/brassmoor/scenes.h"

void playBrassmoor() {
    playOpening();
    beginScene("menu");
    runComputerMenu();
    beginScene("tracking");
    playTracking();
    beginScene("analysis");
    runAddressAnalysis();
    playEnding();
}
