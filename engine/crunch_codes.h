// The codes of a crunched screen, shared by the decoder (engine/pictures.cpp) and the
// picture compiler (tools/crunch.cpp). Codes 28 to 31 mean nothing.
#pragma once

#include <cstdint>

namespace crunchCodes {

inline constexpr std::uint8_t lastForeground = 15;   // 0..15: the foreground colour
inline constexpr std::uint8_t firstBackground = 16;  // 16..23: background colour 0..7
inline constexpr std::uint8_t lastBackground = 23;
inline constexpr std::uint8_t nextRow = 24;       // back to the target's column, one row down
inline constexpr std::uint8_t spaceRun = 25;      // n: n + 1 spaces
inline constexpr std::uint8_t charRun = 26;       // n, c: n + 1 of character c
inline constexpr std::uint8_t blinkToggle = 27;   // the attribute's blink bit flips
inline constexpr std::uint8_t firstLiteral = 32;  // 32..255: the character itself

}  // namespace crunchCodes
