// Sixel encoding: per band of six pixel rows, one pass over the pixels building every
// used colour's sixel column bits, then each colour's run as characters with repeats.
#include "platform/terminal/sixel.h"

#include <algorithm>
#include <vector>

namespace {

void appendNumber(std::string& out, int value) { out += std::to_string(value); }

// A run of `count` equal sixel characters: repeated literally while that is shorter.
void appendRun(std::string& out, char sixel, int count) {
    if (count > 3) {
        out += '!';
        appendNumber(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// Every colour the picture uses is defined before any pixel: a definition met between
// pixels does not take effect at once in every terminal (xterm draws on in the old one).
void appendUsedColours(std::string& out, const IndexedPicture& picture) {
    const int colourCount = static_cast<int>(picture.colours.size());
    std::vector<bool> used(static_cast<std::size_t>(colourCount));
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* line = picture.indices + static_cast<std::size_t>(y) * picture.stride;
        for (int x = 0; x < picture.width; ++x) used[line[x]] = true;
    }
    for (int colour = 0; colour < colourCount; ++colour) {
        if (!used[colour]) continue;
        const Rgb c = picture.colours[colour];
        out += '#';
        appendNumber(out, colour);
        out += ";2;";
        appendNumber(out, sixelPercent(c.r));
        out += ';';
        appendNumber(out, sixelPercent(c.g));
        out += ';';
        appendNumber(out, sixelPercent(c.b));
    }
}

// One colour's sixel columns across a band, as runs.
void appendColumns(std::string& out, const std::uint8_t* column, int width) {
    // Trailing empty columns are left out: nothing after them is drawn in this colour.
    int end = width;
    while (end > 0 && column[end - 1] == 0) --end;
    for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && column[x + run] == column[x]) ++run;
        appendRun(out, static_cast<char>('?' + column[x]), run);
        x += run;
    }
}

}  // namespace

int sixelPercent(std::uint8_t value) { return (value * 100 + 127) / 255; }

std::uint8_t sixelShown(int percent) { return static_cast<std::uint8_t>((percent * 255 + 50) / 100); }

void appendSixel(std::string& out, const IndexedPicture& picture) {
    const int colourCount = static_cast<int>(picture.colours.size());
    // P2 = 1: pixels left at 0 keep what was there; every pixel is painted anyway, and no
    // terminal then fills the image's area with a background of its own first.
    out += "\x1bP0;1;0q\"1;1;";
    appendNumber(out, picture.width);
    out += ';';
    appendNumber(out, picture.height);

    appendUsedColours(out, picture);

    std::vector<bool> inBand(static_cast<std::size_t>(colourCount));
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(colourCount) * picture.width);
    for (int top = 0; top < picture.height; top += 6) {
        const int rows = std::min(6, picture.height - top);
        std::fill(bits.begin(), bits.end(), 0);
        std::fill(inBand.begin(), inBand.end(), false);
        for (int row = 0; row < rows; ++row) {
            const std::uint8_t* line = picture.indices + static_cast<std::size_t>(top + row) * picture.stride;
            for (int x = 0; x < picture.width; ++x) {
                bits[static_cast<std::size_t>(line[x]) * picture.width + x] |=
                    static_cast<std::uint8_t>(1u << row);
                inBand[line[x]] = true;
            }
        }
        bool first = true;
        for (int colour = 0; colour < colourCount; ++colour) {
            if (!inBand[colour]) continue;
            if (!first) out += '$';  // back to the band's left edge for the next colour
            first = false;
            out += '#';
            appendNumber(out, colour);
            appendColumns(out, &bits[static_cast<std::size_t>(colour) * picture.width], picture.width);
        }
        if (top + 6 < picture.height) out += '-';
    }
    out += "\x1b\\";
}
