// What the recording tests' driver program shows, shared by the driver and the tests.
#pragma once

#include <cstdint>

inline constexpr const char* driverTitle = "The \"recorded\" run \\ caf\u00e9";
// Where the driver leaves the cursor (0-based), shown in the normal two-line shape.
inline constexpr int driverCursorRow = 19, driverCursorColumn = 40;
// Movie time at which the driver first waits for a key, in seconds.
inline constexpr double driverFirstKeyWait = 1.4;
// The key after which the driver ticks a cell once a second and never ends by itself.
inline constexpr char driverEndlessKey = 'w';
// The colour-table entry the driver fades to black before it waits.
inline constexpr std::uint8_t driverFadedEntry = 7;

// Every glyph in many colours over the 80x25 cells (character, attribute); `salt`
// shifts both. The first page also has a blinking cell at the bottom left.
inline void drawDriverPage(std::uint8_t* cells, int salt) {
    for (int at = 0; at < 80 * 25; ++at) {
        cells[2 * at] = static_cast<std::uint8_t>(at + salt);
        cells[2 * at + 1] = static_cast<std::uint8_t>((at * 7 + at / 80 + salt) & 0x7F);
    }
    if (salt != 0) return;
    cells[2 * 24 * 80] = 'B';
    cells[2 * 24 * 80 + 1] = 0xCE;  // blinking yellow on red
}
