// Key-cut waits, the Esc ending of a movie and the named scene transitions; palette
// steps run only with effects on, everything else always.
#include "engine/pacing.h"

#include "engine/console.h"
#include "engine/frame.h"
#include "engine/palette.h"

namespace {

constexpr std::uint8_t escKey = 27;
constexpr std::uint16_t tenthMs = 100;

}  // namespace

void blackOutIfEffects() {
    if (movieSettings.effectsEnabled) {
        blackOut();
    }
}

void whiteOutIfEffects() {
    if (movieSettings.effectsEnabled) {
        whiteOut();
    }
}

void fadeInFromBlackIfEffects(std::int16_t n) {
    if (movieSettings.effectsEnabled) {
        fadeInFromBlack(n);
    }
}

void fadeInFromWhiteIfEffects(std::int16_t n) {
    if (movieSettings.effectsEnabled) {
        fadeInFromWhite(n);
    }
}

void fadeToBlackIfEffects() {
    if (movieSettings.effectsEnabled) {
        savePalette();
        fadeOut(99);
    }
}

// The counter is 16 bits wide and compared only after counting up, so a wait of 0
// runs through all 65536 values. A key is noticed only at the end of a tenth, and the
// one poll per tenth also answers whether a key is left to swallow at the end.
void waitTenths(std::uint16_t n) {
    beginKeyCutWait(tenthMs * (n == 0 ? 65536U : n));
    std::uint16_t counter = 0;
    bool keyWaiting = false;
    do {
        ++counter;
        delayMs(tenthMs);
        keyWaiting = keyPressed();
    } while (counter != n && !keyWaiting);
    if (keyWaiting) {
        lastKey = readKey();
        if (lastKey == escKey) {
            abortMovie();
        }
    }
}

// With effects off nothing of the screen set-up is undone: only the current window is
// cleared, in the current attribute, and the cursor stays hidden.
void abortMovie() {
    fadeToBlackIfEffects();
    if (movieSettings.effectsEnabled) {
        setTextMode(3);
    }
    clearScreen();
    fadeInFromBlackIfEffects(1);
    terminate(0);
}

void holdThenFade(std::uint16_t n) {
    waitTenths(n);
    fadeToBlackIfEffects();
}

void fadeAndClear() {
    fadeToBlackIfEffects();
    textAttribute = 7;
    clearScreen();
}

void holdFadeClear(std::uint16_t n) {
    holdThenFade(n);
    clearScreen();
}

void pictureInterlude(const CrunchedScreen& picture) {
    uncrunch(picture);
    fadeInFromBlackIfEffects(50);
    waitTenths(100);
    fadeToBlackIfEffects();
    waitTenths(10);
    clearScreen();
}

void toCaptionRow(std::uint8_t attribute) {
    gotoXY(1, 25);
    textAttribute = attribute;
}

void fadeInToCaption(std::int16_t n, std::uint8_t attribute) {
    fadeInFromBlackIfEffects(n);
    toCaptionRow(attribute);
}

void drawToCaption(const CrunchedScreen& picture, std::uint8_t attribute) {
    uncrunch(picture);
    toCaptionRow(attribute);
}

void holdToCaption(std::uint8_t attribute) {
    waitTenths(100);
    toCaptionRow(attribute);
}

void revealFromBlack(const CrunchedScreen& picture) {
    waitTenths(10);
    clearScreen();
    uncrunch(picture);
    fadeInFromBlackIfEffects(50);
}

void revealThroughWhite(const CrunchedScreen& picture) {
    whiteOutIfEffects();
    waitTenths(10);
    clearScreen();
    uncrunch(picture);
    fadeInFromWhiteIfEffects(50);
}
