// bench_scene: one engine scene on the machine the command line asks for (the terminal by
// default), for the real-time and terminal-cost measurements of whole_runs.
//   bench_scene wait [options]     the robbed bank drawn, then waitTenths(600)
//   bench_scene still [options]    the same picture, waitTenths(100)
//   bench_scene fade [options]     the busiest picture, eight times blackOut and fadeInFromBlack(50)
//   bench_scene message [options]  a caption written in the Typewriter style on the robbed bank
//   bench_scene chase1 [options]   movie one's chase loop (10 ms delay a step) until a key
//   bench_scene chase2 [options]   movie two's chase loop (steps back to back) until a key
// The options are the programs' own (--trace FILE, --colours 24bit, --headless, ...).
// BENCH_SCENE_REPORT names a file that receives "steps N" after a chase.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/effects.h"
#include "engine/frame.h"
#include "engine/pacing.h"
#include "engine/palette.h"
#include "engine/pictures.h"
#include "engine/text.h"
#include "movies/brassmoor/pictures.h"
#include "movies/brassmoor/texts.h"
#include "movies/quillhaven/pictures.h"
#include "platform/program/start.h"

namespace {

constexpr int fadeRepeats = 8;

void reportSteps(long steps) {
    const char* path = std::getenv("BENCH_SCENE_REPORT");
    if (path == nullptr) return;
    if (std::FILE* report = std::fopen(path, "w")) {
        std::fprintf(report, "steps %ld\n", steps);
        std::fclose(report);
    }
}

// The loops as the movies run them: movie one waits 10 ms before every step, movie two
// steps back to back; both stop at the first key, which is read and thrown away.
void chaseWithDelay() {
    uncrunch(M1_17);
    chasePhase = 0;
    long steps = 0;
    do {
        delayMs(10);
        chaseScrollStep();
        ++steps;
    } while (!keyPressed());
    readKey();
    reportSteps(steps);
}

void chaseBackToBack() {
    uncrunch(M2_16);
    chasePhase = 1;
    long steps = 0;
    do {
        chaseScrollStep();
        ++steps;
    } while (!keyPressed());
    readKey();
    reportSteps(steps);
}

void repeatedFades() {
    uncrunch(M1_07);
    for (int fade = 0; fade < fadeRepeats; ++fade) {
        blackOut();
        fadeInFromBlack(50);
    }
    waitTenths(5);  // the last step shows at the next beat, which an exit at once would not see
}

void typedCaption() {
    uncrunch(M1_05);
    waitTenths(5);
    toCaptionRow(7);
    showMessage(bankRobbed);
    waitTenths(5);
}

bool playScene(const std::string& scene) {
    if (scene == "wait") {
        uncrunch(M1_05);
        waitTenths(600);
    } else if (scene == "still") {
        uncrunch(M1_05);
        waitTenths(100);
    } else if (scene == "fade") {
        repeatedFades();
    } else if (scene == "message") {
        typedCaption();
    } else if (scene == "chase1") {
        chaseWithDelay();
    } else if (scene == "chase2") {
        chaseBackToBack();
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strncmp(argv[1], "--", 2) == 0) {
        std::fputs("usage: bench_scene wait|still|fade|message|chase1|chase2 [program options]\n", stderr);
        return 2;
    }
    const std::string scene = argv[1];
    std::vector<char*> options{argv[0]};
    options.insert(options.end(), argv + 2, argv + argc);
    startMachine(static_cast<int>(options.size()), options.data(), {"bench_scene", "Bench scene"});
    resetEngine();
    setCursorShape(0x20, 0x20);
    if (!playScene(scene)) {
        std::fprintf(stderr, "bench_scene: no scene %s\n", scene.c_str());
        terminate(2);
    }
    terminate(0);
}
