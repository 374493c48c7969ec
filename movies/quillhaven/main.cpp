// Movie two from the command line to its closing line: the machine the options ask
// for, the engine's records, the start-up dialogue, the script and the shutdown.
#include "engine/frame.h"
#include "engine/state.h"
#include "movies/picture_pages.h"
#include "movies/quillhaven/look.h"
#include "movies/quillhaven/pictures.h"
#include "movies/quillhaven/script.h"
#include "platform/program/start.h"

// The whole run after the machine is up; the player plays it again from its top to
// rebuild an earlier moment.
namespace {

void playWholeMovie() {
    resetEngine();
    runStartup(quillhavenLook);
    playQuillhaven();
    runShutdown(quillhavenLook);
}

}  // namespace

int main(int argc, char** argv) {
    startMachine(argc,
                 argv,
                 {"quillhaven",
                  "Quillhaven",
                  [] { return picturePages(quillhavenPictures); },
                  MOVIE_AUTHOR,
                  MOVIE_GROUP,
                  MOVIE_DATE,
                  oscarFont,
                  hardcoreFont,
                  quillhavenDefaultAnswers});
    playMovie(playWholeMovie);
}
