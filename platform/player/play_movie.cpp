// A movie's run under the player, the same for every program and front-end: played again
// from its top whenever the viewer seeks back.
#include "platform/machine.h"
#include "platform/program/start.h"

// A seek back cannot resume a script's C++ call stack in the middle: the machine throws
// the movie out instead, and it plays again from its top on this same thread, its first
// step resetting the engine's records, while the machine replays the logged keys with
// nothing shown until the target. A thread or coroutine per run would need the same
// reset and a second stack to keep in step; executing the program again would lose the
// window and the terminal it has taken.
void playMovie(void (*movie)()) {
    Machine& machine = currentMachine();
    machine.allowRewinds();
    for (;;) {
        try {
            movie();
            machine.exitProcess(0);
        } catch (const Rewind& rewind) {
            machine.restart(rewind);
        }
    }
}
