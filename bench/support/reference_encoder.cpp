// The reference encoder and the least-bytes count of a frame.
#include "bench/support/reference_encoder.h"

#include <cstdio>

#include "platform/cp437.h"

namespace {

// Codes 0 and 0xFF both show as blanks, so they become a plain space and compare equal to one.
char32_t shownGlyph(std::uint8_t code) { return code == 0 || code == 0xFF ? U' ' : cp437ToUnicode(code); }

std::size_t utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Enough for colour components, which go up to 255.
std::size_t decimalDigits(int v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }

// "38;2;r;g;b" without separators: the 5 fixed characters and the digits.
std::size_t colourParameterBytes(Rgb c) {
    // For 255, 0, 7 this is 5 + 3 + 1 + 1 + 2 = 12, the length of "38;2;255;0;7"; the last 2 are
    // the separators between the components. A background, with 48 for 38, is as long.
    return 5 + decimalDigits(c.r) + decimalDigits(c.g) + decimalDigits(c.b) + 2;
}

}  // namespace

bool CellLook::sameOnScreen(const CellLook& other) const {
    return glyph == other.glyph && bg == other.bg && (glyph == U' ' || fg == other.fg);
}

PageLooks pageLooks(const VideoAdapter& video, std::uint64_t frame) {
    PageLooks looks;
    const bool blinkOn = VideoAdapter::blinkOn(frame);
    for (std::size_t at = 0; at < looks.size(); ++at) {
        const std::uint8_t attribute = video.cells[2 * at + 1];
        // A blinking cell in its off phase turns into a space but keeps its background, so only
        // the glyph vanishes.
        const bool hidden = (attribute & 0x80) != 0 && !blinkOn;
        // Attribute 0x9E gives foreground 14 and background 1; the mask 7 keeps the blink bit out
        // of the background.
        looks[at] = {hidden ? U' ' : shownGlyph(video.cells[2 * at]),
                     video.colour(attribute & 15),
                     video.colour((attribute >> 4) & 7)};
    }
    return looks;
}

std::string ReferenceEncoder::encode(const VideoAdapter& video, std::uint64_t frame) {
    const PageLooks looks = pageLooks(video, frame);
    std::string out;
    // No cell has this index, so the first changed cell gets an absolute move, wherever the last
    // frame left the cursor.
    std::size_t next = looks.size();  // the cell the cursor stands on after the last glyph
    for (std::size_t at = 0; at < looks.size(); ++at) {
        const CellLook& look = looks[at];
        // sent_ lasts from call to call and starts empty, so the first frame sends every cell and
        // later ones only the differences.
        if (sent_[at] && sent_[at]->sameOnScreen(look)) continue;
        char sequence[64];
        // A row's first cell gets a move even when it follows the last one written, because
        // terminals differ in where the cursor stands after the last column.
        if (at != next || at % VideoAdapter::columns == 0) {
            // Terminal positions count from 1, so cell 0 is sent as 1;1.
            const int n = std::snprintf(sequence,
                                        sizeof sequence,
                                        "\x1b[%zu;%zuH",
                                        at / VideoAdapter::columns + 1,
                                        at % VideoAdapter::columns + 1);
            out.append(sequence, static_cast<std::size_t>(n));
        }
        // A space leaves the foreground pen alone, since its colour does not show. The pens also
        // last between frames, and an empty pen differs from every colour.
        if (look.glyph != U' ' && penFg_ != look.fg) {
            const int n = std::snprintf(
                sequence, sizeof sequence, "\x1b[38;2;%d;%d;%dm", look.fg.r, look.fg.g, look.fg.b);
            out.append(sequence, static_cast<std::size_t>(n));
            penFg_ = look.fg;
        }
        if (penBg_ != look.bg) {
            const int n = std::snprintf(
                sequence, sizeof sequence, "\x1b[48;2;%d;%d;%dm", look.bg.r, look.bg.g, look.bg.b);
            out.append(sequence, static_cast<std::size_t>(n));
            penBg_ = look.bg;
        }
        appendUtf8(out, look.glyph);
        sent_[at] = look;
        next = at + 1;
    }
    return out;
}

// Follows the same rules as encode, but the pens start empty on each call, so the first changed
// cell pays for its background. Two equal pages give 0.
std::size_t leastFrameBytes(const PageLooks& before, const PageLooks& after) {
    std::size_t bytes = 0;
    std::optional<Rgb> penFg, penBg;
    for (std::size_t at = 0; at < after.size(); ++at) {
        const CellLook& look = after[at];
        if (before[at].sameOnScreen(look)) continue;
        const bool needFg = look.glyph != U' ' && penFg != look.fg;
        const bool needBg = penBg != look.bg;
        // White on black, both new, costs 3 + 16 + 10 + 1 = 30 bytes.
        if (needFg || needBg) {
            // ESC [ parameters m, with a ';' between the two colours when both change.
            bytes += 3 + (needFg ? colourParameterBytes(look.fg) : 0) +
                     (needBg ? colourParameterBytes(look.bg) : 0) + (needFg && needBg ? 1 : 0);
        }
        if (needFg) penFg = look.fg;
        penBg = look.bg;
        bytes += utf8Bytes(look.glyph);
    }
    return bytes;
}
