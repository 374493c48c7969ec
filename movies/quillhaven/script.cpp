// Movie two's script: the opening, then the ending. Its one branch, the message the
// viewer's 1 or 2 picks, is the opening's choice (scenes.h, opening.cpp).
#include "movies/quillhaven/script.h"

#include "movies/quillhaven/scenes.h"

void playQuillhaven() {
    playOpening();
    playEnding();
}
