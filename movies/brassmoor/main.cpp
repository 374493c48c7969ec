// Movie one from the command line to its closing line: the machine the options ask
// for, the engine's records, the start-up dialogue, the script and the shutdown.
#include "engine/frame.h"
#include "engine/state.h"
#include "movies/brassmoor/look.h"
#include "movies/brassmoor/pictures.h"
#include "movies/brassmoor/script.h"
#include "movies/picture_pages.h"
#include "platform/program/start.h"

// The whole run after the machine is up; the player plays it again from its top to
// rebuild an earlier moment.
namespace {

void playWholeMovie() {
    resetEngine();
    runStartup(brassmoorLook);
    playBrassmoor();
    runShutdown(brassmoorLook);
}

}  // namespace

int main(int argc, char** argv) {
    startMachine(argc,
                 argv,
                 {"brassmoor",
                  "Brassmoor",
                  [] { return picturePages(brassmoorPictures); },
                  MOVIE_AUTHOR,
                  MOVIE_GROUP,
                  MOVIE_DATE,
                  oscarFont,
                  hardcoreFont,
                  brassmoorDefaultAnswers});
    playMovie(playWholeMovie);
}
