// The emulated VGA colour text adapter in mode 3: cell memory, colour table (DAC) with
// its ports, attribute-controller palette, font table, cursor and video mode.
#pragma once

#include <array>
#include <cstdint>

#include "engine/machine.h"

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// 6-bit DAC component to 8 bits: round(v * 255 / 63). The one place this is done.
std::uint8_t widen6to8(std::uint8_t v);

// The 8x16 ROM font in CP437 order, converted at build time.
extern const std::array<std::uint8_t, fontBytes> romFont;

class VideoAdapter {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;
    static constexpr int frameRateMilliHz = 70086;   // 28.322 MHz / (900 x 449)
    static constexpr int blinkHalfPeriodBeats = 16;  // cursor and bit-7 blink: 16 on, 16 off

    std::array<std::uint8_t, screenBytes> cells{};
    std::array<std::uint8_t, paletteBytes> dac{};  // 256 x (r, g, b), 0..63
    std::array<std::uint8_t, 16> palette{};        // attribute colour -> DAC index
    std::array<std::uint8_t, fontBytes> font{};    // 256 glyphs x 16 rows, bit 7 leftmost
    std::uint8_t mode = 3;
    std::uint8_t cursorRow = 0, cursorColumn = 0;  // 0-based
    std::uint8_t cursorStart = 6, cursorEnd = 7;   // BIOS cursor type (CH, CL)

    VideoAdapter() { setMode(3); }

    // BIOS mode set: blank page of 0720h, ROM font, default colour table and palette,
    // cursor 6..7 at the top left.
    void setMode(std::uint8_t newMode);

    // The cursor as the CRTC shows it: hidden when CH bit 5 is set; otherwise the scan
    // lines of the 16-line cell after the VGA's cursor emulation (6..7 -> 13..14).
    bool cursorVisible() const;
    int cursorFirstLine() const;
    int cursorLastLine() const;

    // Whether a cell has bit 7 set: it blinks.
    bool blinkingCells() const;

    // Colour of an attribute colour 0..15 through the palette register and the DAC.
    Rgb colour(int attributeColour) const;

    // Whether bit-7 cells and the cursor show at retrace beat `frame`.
    static bool blinkOn(std::uint64_t frame) { return (frame / blinkHalfPeriodBeats) % 2 == 0; }

    // The DAC's ports: 3C7h read index, 3C8h write index, 3C9h data.
    void outPort(std::uint16_t port, std::uint8_t value);
    std::uint8_t inDataPort();

private:
    int writeIndex_ = 0;  // byte position in dac for port writes
    int readIndex_ = 0;
};
