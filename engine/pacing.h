// The movie's clock: key-cut waits in tenths, the Esc ending, and the fixed sequences
// of waits, fades, clears and cursor moves the scripts use between scenes.
#pragma once

#include <cstdint>

#include "engine/pictures.h"

// Pauses n tenths (0 counts all 65536) or until a key, which it consumes into lastKey;
// Esc ends the movie.
void waitTenths(std::uint16_t n);
[[noreturn]] void abortMovie();

// The palette steps the transitions, pages and gallery share, each made only when
// effects are on.
void blackOutIfEffects();
void whiteOutIfEffects();
void fadeInFromBlackIfEffects(std::int16_t n);
void fadeInFromWhiteIfEffects(std::int16_t n);
void fadeToBlackIfEffects();  // savePalette, then fadeOut(99)

// Pictures are drawn at their own target; every picture passed here starts at (1, 1).
void holdThenFade(std::uint16_t n);
void fadeAndClear();
void holdFadeClear(std::uint16_t n);
void pictureInterlude(const CrunchedScreen& picture);
void toCaptionRow(std::uint8_t attribute);
void fadeInToCaption(std::int16_t n, std::uint8_t attribute);
void drawToCaption(const CrunchedScreen& picture, std::uint8_t attribute);
void holdToCaption(std::uint8_t attribute);
void revealFromBlack(const CrunchedScreen& picture);
void revealThroughWhite(const CrunchedScreen& picture);
