// A two-row crunched picture for the engine tests: "Hi" in white on black, then five
// full blocks in yellow on blue, drawn at the top-left cell.
#pragma once

#include <cstdint>

#include "engine/pictures.h"

inline constexpr std::uint8_t fixtureBytes[] = {15, 'H', 'i', 24, 14, 17, 26, 4, 219};
inline constexpr CrunchedScreen fixturePicture{fixtureBytes, sizeof fixtureBytes};

inline constexpr std::uint8_t fixtureBlock = 219;
inline constexpr std::uint8_t fixtureBlockAttribute = 0x1E;
