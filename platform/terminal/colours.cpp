// Nearest-colour choice for terminals without 24-bit colour, and the SGR colour forms.
#include "platform/terminal/colours.h"

#include <array>
#include <limits>

namespace {

// The 256-colour palette's fixed part: a 6x6x6 cube on these levels, then 24 greys.
// Entries 0..15 are left out: terminals let the user theme them.
constexpr std::array<std::uint8_t, 6> cubeLevels = {0, 95, 135, 175, 215, 255};

// The 16 ANSI colours as the PC defines them, in ANSI order (red is 1, blue is 4); a
// terminal's own theme may differ, unless its palette is set.
constexpr std::array<Rgb, 16> ansiColours = {{
    {0, 0, 0},
    {170, 0, 0},
    {0, 170, 0},
    {170, 85, 0},
    {0, 0, 170},
    {170, 0, 170},
    {0, 170, 170},
    {170, 170, 170},
    {85, 85, 85},
    {255, 85, 85},
    {85, 255, 85},
    {255, 255, 85},
    {85, 85, 255},
    {255, 85, 255},
    {85, 255, 255},
    {255, 255, 255},
}};

Rgb paletteEntry256(int index) {
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    const int cube = index - 16;
    return {cubeLevels[cube / 36], cubeLevels[cube / 6 % 6], cubeLevels[cube % 6]};
}

// Squared distance weighted for the eye ("redmean"): red counts more in reds, blue in blues.
int distance(Rgb a, Rgb b) {
    const int meanRed = (a.r + b.r) / 2;
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return (((512 + meanRed) * dr * dr) >> 8) + 4 * dg * dg + (((767 - meanRed) * db * db) >> 8);
}

template <class Entry>
int nearest(Rgb rgb, int first, int last, Entry entry) {
    int best = first, bestDistance = std::numeric_limits<int>::max();
    for (int index = first; index <= last; ++index) {
        const int d = distance(rgb, entry(index));
        if (d < bestDistance) {
            best = index;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

TerminalColour terminalColour(Rgb rgb, ColourDepth depth) {
    switch (depth) {
        case ColourDepth::truecolour: return TerminalColour{rgb.r} << 16 | TerminalColour{rgb.g} << 8 | rgb.b;
        case ColourDepth::palette256: return nearest(rgb, 16, 255, paletteEntry256);
        case ColourDepth::palette16:
        case ColourDepth::terminalPalette:
        case ColourDepth::consolePalette:
            return nearest(rgb, 0, 15, [](int index) { return ansiColours[index]; });
        case ColourDepth::none: return 0;
    }
    return 0;
}

void appendSgrColour(std::string& out, TerminalColour colour, ColourDepth depth, bool foreground) {
    switch (depth) {
        case ColourDepth::truecolour:
            out += foreground ? "38;2;" : "48;2;";
            out += std::to_string(colour >> 16 & 0xFF);
            out += ';';
            out += std::to_string(colour >> 8 & 0xFF);
            out += ';';
            out += std::to_string(colour & 0xFF);
            return;
        case ColourDepth::palette256:
            out += foreground ? "38;5;" : "48;5;";
            out += std::to_string(colour);
            return;
        case ColourDepth::none: out += foreground ? "39" : "49"; return;
        case ColourDepth::palette16:
        case ColourDepth::terminalPalette:
        case ColourDepth::consolePalette: {
            const int base = colour < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100);
            out += std::to_string(base + static_cast<int>(colour % 8));
            return;
        }
    }
}
