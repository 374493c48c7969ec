// The PC's extended key codes (INT 16h, enhanced keyboard) for terminal keys.
#include "platform/terminal/keycodes.h"

#include <array>

#include "platform/pckeys.h"

namespace {

struct EditCodes {
    std::uint8_t plain, ctrl, alt;
};

// Up, Down, Left, Right, Home, End, PgUp, PgDn, Insert, Delete.
constexpr std::array<EditCodes, 10> editCodes = {{
    {72, 141, 152},
    {80, 145, 160},
    {75, 115, 155},
    {77, 116, 157},
    {71, 119, 151},
    {79, 117, 159},
    {73, 132, 153},
    {81, 118, 161},
    {82, 146, 162},
    {83, 147, 163},
}};

}  // namespace

PcKey pcKeyOf(NamedKey key, KeyModifiers modifiers) {
    const int index = static_cast<int>(key);
    if (key < NamedKey::f1) {
        const EditCodes& codes = editCodes[index];
        return {0, modifiers.alt ? codes.alt : modifiers.ctrl ? codes.ctrl : codes.plain};
    }
    return *pcKeyOfPress(key, modifiers);  // the function keys have the same codes everywhere
}

KeyModifiers xtermModifiers(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

std::optional<NamedKey> tildeKey(int number, KeyModifiers& modifiers) {
    switch (number) {
        case 1:
        case 7: return NamedKey::home;  // VT220 Find, rxvt Home
        case 2: return NamedKey::insert;
        case 3: return NamedKey::del;
        case 4:
        case 8: return NamedKey::end;  // VT220 Select, rxvt End
        case 5: return NamedKey::pageUp;
        case 6: return NamedKey::pageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + number - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return static_cast<NamedKey>(static_cast<int>(NamedKey::f6) + number - 17);
        case 23: return NamedKey::f11;
        case 24: return NamedKey::f12;
        default: break;
    }
    // VT220 F13..F20, which rxvt and the Linux console send for Shift+F3..F10.
    constexpr std::array<int, 8> shifted = {25, 26, 28, 29, 31, 32, 33, 34};
    for (std::size_t i = 0; i < shifted.size(); ++i) {
        if (shifted[i] == number) {
            modifiers.shift = true;
            return static_cast<NamedKey>(static_cast<int>(NamedKey::f3) + static_cast<int>(i));
        }
    }
    return std::nullopt;
}

PcKey controlKey(std::uint8_t byte) {
    switch (byte) {
        case 0: return {0, 3};  // Ctrl+2 (Ctrl+@, Ctrl+Space)
        case 8:
        case 127: return {8, 14};
        case 9: return {9, 15};
        case 10: return {10, 28};  // Ctrl+Enter
        case 13: return {13, 28};
        case 27: return {27, 1};
        case 28: return {28, 43};  // Ctrl+backslash
        case 29: return {29, 27};  // Ctrl+]
        case 30: return {30, 7};   // Ctrl+6
        case 31: return {31, 12};  // Ctrl+-
        default: break;
    }
    return {byte, asciiKey(static_cast<std::uint8_t>('a' + byte - 1)).scan};
}

PcKey altCharacterKey(std::uint8_t c) {
    PcKey key{};
    if (altKey(static_cast<char>(c), key)) return key;  // letters and digits
    switch (c) {
        case '-': return {0, 130};
        case '=': return {0, 131};
        case 8:
        case 127: return {0, 14};
        case 9: return {0, 165};
        case 13: return {0, 28};
        case ' ': return asciiKey(' ');
        default: break;
    }
    if (c < 32) return controlKey(c);
    // Alt with a punctuation key gives 0 and that key's scan code.
    return {0, asciiKey(c).scan};
}
