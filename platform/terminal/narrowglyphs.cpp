// The narrow forms of the 256 CP437 glyphs: the VT100 line-drawing character for box
// lines, blocks and a few symbols, and for every code an ASCII stand-in of like shape.
#include "platform/terminal/narrowglyphs.h"

namespace {

// The VT100 line-drawing character of each code (double lines as single ones), ' ' for none.
constexpr std::string_view lineDrawingFor =
    "    `  ~                    m   "   // 0..31
    "                                "   // 32..63
    "                                "   // 64..95
    "                                "   // 96..127
    "                            }   "   // 128..159
    "                aaaxuuukkuxkjjjk"   // 160..191
    "mvwtqnttmlvwtqnvvwwmmllnnjl0    "   // 192..223
    "   {             gzy    f~~     ";  // 224..255

// The nearest ASCII of each code; 32..126 are themselves.
constexpr std::string_view asciiFor =
    " oo*****#o#oodd*><|!PS_|^v><L-^v"   // 0..31
    " !\"#$%&'()*+,-./0123456789:;<=>?"  // 32..63
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"  // 64..95
    "`abcdefghijklmnopqrstuvwxyz{|}~^"   // 96..127
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"   // 128..159
    "aiounNao?--//!<>.:#|++++++|+++++"   // 160..191
    "++++-++++++++=+++++++++++++#_[]\""  // 192..223
    "aBGnEsutOOOd8oen=+><()/~o..vn2# ";  // 224..255
static_assert(lineDrawingFor.size() == 256 && asciiFor.size() == 256);

}  // namespace

LineDrawing lineDrawingOf(std::string_view enable,
                          std::string_view on,
                          std::string_view off,
                          std::string_view acsc) {
    LineDrawing drawing{std::string(enable), std::string(on), std::string(off), {}};
    if (on.empty() || off.empty()) return drawing;
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto vt100 = static_cast<unsigned char>(acsc[i]);
        if (vt100 < drawing.chars.size()) drawing.chars[vt100] = acsc[i + 1];
    }
    return drawing;
}

NarrowGlyph narrowGlyph(std::uint8_t code, const LineDrawing& drawing) {
    const auto vt100 = static_cast<unsigned char>(lineDrawingFor[code]);
    if (vt100 != ' ' && drawing.chars[vt100] != 0) return {drawing.chars[vt100], true};
    return {asciiFor[code], false};
}
