// Fade steps through the colour-table ports of a headless machine: fadeInFromBlack(50)
// and fadeOut(99) against naive integer loops that make the same writes.
#include <algorithm>

#include "bench/micro/registry.h"
#include "engine/palette.h"
#include "platform/headless.h"
#include "platform/machine.h"

namespace {

// A headless machine made current, with the default colours remembered in `saved`.
void useMachine() {
    static HeadlessFrontend frontend;
    static Machine machine(frontend, {});
    setCurrentMachine(&machine);
    paletteInit();
    blackOut();
}

void referenceFadeInFromBlack(int n) {
    for (int i = 0; i <= n; ++i) {
        for (int b = 0; b < paletteBytes; ++b) {
            paletteBanks.live[b] = static_cast<std::uint8_t>(paletteBanks.saved[b] * i / n);
        }
        writePalette();
    }
}

void referenceFadeOut(int p) {
    int level = 63;
    for (;;) {
        level = level * p / 100;
        if (level == 0) return;
        for (int b = 0; b < paletteBytes; ++b) {
            paletteBanks.live[b] = static_cast<std::uint8_t>(paletteBanks.live[b] * p / 100);
        }
        writePalette();
    }
}

// fadeOut(99) keeps going while 63 is not worn to 0: the writes it makes.
int fadeOutWrites(int p) {
    int writes = 0;
    for (int level = 63 * p / 100; level > 0; level = level * p / 100) ++writes;
    return writes;
}

}  // namespace

void registerFadeBenchmarks() {
    addMicroPair(
        {"fade/fadeInFromBlack",
         "fadeInFromBlack(50): 51 steps of 768 values, each written at a retrace",
         "steps",
         51},
        [](benchmark::State& state) {
            useMachine();
            for (auto _ : state) fadeInFromBlack(50);
        },
        [](benchmark::State& state) {
            useMachine();
            for (auto _ : state) {
                int n = 50;
                benchmark::DoNotOptimize(n);  // the engine is not told its step count at compile time either
                referenceFadeInFromBlack(n);
            }
        });
    addMicroPair(
        {"fade/fadeOut",
         "fadeOut(99): " + std::to_string(fadeOutWrites(99)) + " steps of 768 values, each at a retrace",
         "steps",
         static_cast<double>(fadeOutWrites(99))},
        [](benchmark::State& state) {
            useMachine();
            for (auto _ : state) {
                std::copy_n(paletteBanks.saved, paletteBytes, paletteBanks.live);
                fadeOut(99);
            }
        },
        [](benchmark::State& state) {
            useMachine();
            for (auto _ : state) {
                std::copy_n(paletteBanks.saved, paletteBytes, paletteBanks.live);
                int p = 99;
                benchmark::DoNotOptimize(p);
                referenceFadeOut(p);
            }
        });
}
