// The colour-table banks, the retrace-timed transfers on the adapter's ports and the
// fades, each computed in integers so that every step lands on its exact value.
#include "engine/palette.h"

#include <algorithm>

#include "engine/console.h"

namespace {

constexpr std::uint16_t dacReadIndexPort = 0x3C7;
constexpr std::uint16_t dacWriteIndexPort = 0x3C8;
constexpr std::uint16_t dacDataPort = 0x3C9;
constexpr std::uint16_t inputStatusPort = 0x3DA;
constexpr std::uint8_t verticalRetrace = 0x08;
constexpr std::uint8_t fullComponent = 63;

// Waiting out a retrace already under way first means the transfer always starts at
// the beginning of one, with the whole blanking interval ahead of it.
void waitForRetraceStart() {
    while ((machine::inPort(inputStatusPort) & verticalRetrace) != 0) {}
    while ((machine::inPort(inputStatusPort) & verticalRetrace) == 0) {}
}

// round(part * i / n), halves upward, for non-negative values.
std::uint8_t roundedShare(int part, int i, int n) {
    return static_cast<std::uint8_t>((2 * part * i + n) / (2 * n));
}

// Steps i = 0..n: live := start + direction * round(distance * i / n), one write each.
// A level kept as a running floating-point sum of 1/n misses some halves; this does not.
// Each step tabulates the level of every byte value once, so the 768 bytes are lookups.
void fadeTowardsSaved(int start, int direction, const std::uint8_t* distance, std::int16_t n) {
    if (n < 1) {
        return;
    }
    std::uint8_t level[256];
    for (int i = 0; i <= n; ++i) {
        for (int part = 0; part < 256; ++part) {
            level[part] = static_cast<std::uint8_t>(start + direction * roundedShare(part, i, n));
        }
        for (int b = 0; b < paletteBytes; ++b) {
            paletteBanks.live[b] = level[distance[b]];
        }
        writePalette();
    }
}

void rememberAndFill(std::uint8_t level) {
    readPalette();
    std::copy_n(paletteBanks.live, paletteBytes, paletteBanks.saved);
    std::fill_n(paletteBanks.live, paletteBytes, level);
    writePalette();
}

}  // namespace

// complement and saved mean nothing before the first blackOut or whiteOut; they start
// at zero with live so that a restarted machine begins from the same store.
void paletteInit() { paletteBanks = PaletteBanks{}; }

void readPalette() {
    machine::disableInterrupts();
    waitForRetraceStart();
    machine::outPort(dacReadIndexPort, 0);
    for (std::uint8_t& component : paletteBanks.live) {
        component = machine::inPort(dacDataPort);
    }
    machine::enableInterrupts();
}

void writePalette() {
    machine::disableInterrupts();
    waitForRetraceStart();
    machine::outPort(dacWriteIndexPort, 0);
    for (const std::uint8_t component : paletteBanks.live) {
        machine::outPort(dacDataPort, component);
    }
    machine::enableInterrupts();
}

void blackOut() { rememberAndFill(0); }

void whiteOut() { rememberAndFill(fullComponent); }

void fadeInFromBlack(std::int16_t n) { fadeTowardsSaved(0, +1, paletteBanks.saved, n); }

void fadeInFromWhite(std::int16_t n) {
    for (int b = 0; b < paletteBytes; ++b) {
        paletteBanks.complement[b] = static_cast<std::uint8_t>(fullComponent - paletteBanks.saved[b]);
    }
    fadeTowardsSaved(fullComponent, -1, paletteBanks.complement, n);
}

void savePalette() { readPalette(); }

// The countdown stands for a component of 63 and is tested before the step is made,
// so the fade stops one step before the brightest colours would reach 0.
void fadeOut(std::int16_t p) {
    int countdown = fullComponent;
    for (int step = 0; step < 64; ++step) {
        countdown = countdown * p / 100;
        if (countdown <= 0) {
            return;
        }
        for (std::uint8_t& component : paletteBanks.live) {
            component = static_cast<std::uint8_t>(component * p / 100);
        }
        writePalette();
    }
}
