// The picture the terminal tests draw: every glyph, every foreground and background, a
// blinking cell and a glyph in the bottom-right corner.
#pragma once

#include "platform/adapter.h"

inline constexpr int blinkRow = 24, blinkColumn = 0;
inline constexpr std::uint8_t blinkAttribute =
    0xCE;  // blink, yellow on red (bit 3 of the background is blink)

inline std::uint8_t patternAttribute(int at) { return static_cast<std::uint8_t>((at * 7 + at / 80) & 0x7F); }

inline void drawTestPattern(VideoAdapter& video) {
    for (int at = 0; at < VideoAdapter::rows * VideoAdapter::columns; ++at) {
        video.cells[2 * at] = static_cast<std::uint8_t>(at & 0xFF);
        video.cells[2 * at + 1] = patternAttribute(at);
    }
    const int blinkAt = blinkRow * VideoAdapter::columns + blinkColumn;
    video.cells[2 * blinkAt] = 'B';
    video.cells[2 * blinkAt + 1] = blinkAttribute;
}

// The DAC at half brightness, as in the middle of a fade.
inline void fadeToHalf(VideoAdapter& video) {
    for (std::uint8_t& component : video.dac) component = static_cast<std::uint8_t>(component / 2);
}
