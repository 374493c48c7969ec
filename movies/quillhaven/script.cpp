// Movie two's script; its one branch is the caption the viewer's key chooses.
#include "movies/quillhaven/script.h"

#include "movies/quillhaven/scenes.h"

void playQuillhaven() {
    playOpening();
    playEnding();
}
