// The CP437 chart as the screen shows it, written out glyph by glyph: sixteen rows of
// sixteen codes, 00h to FFh. Tests compare against this, never against the code under test.
#pragma once

#include <string_view>

namespace cp437chart {

using namespace std::string_view_literals;

// Code 00h is kept as U+0000 (a blank cell); FFh is the no-break space.
inline constexpr std::u32string_view rows[16] = {
    U"\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼"sv,
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"sv,
    U" !\"#$%&'()*+,-./"sv,
    U"0123456789:;<=>?"sv,
    U"@ABCDEFGHIJKLMNO"sv,
    U"PQRSTUVWXYZ[\\]^_"sv,
    U"`abcdefghijklmno"sv,
    U"pqrstuvwxyz{|}~⌂"sv,
    U"ÇüéâäàåçêëèïîìÄÅ"sv,
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"sv,
    U"áíóúñÑªº¿⌐¬½¼¡«»"sv,
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"sv,
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"sv,
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"sv,
    U"αßΓπΣσµτΦΘΩδ∞φε∩"sv,
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"sv,
};

inline constexpr char32_t glyph(unsigned code) { return rows[code >> 4][code & 15]; }

}  // namespace cp437chart
