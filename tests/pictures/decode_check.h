// Whether a crunched stream draws exactly a picture: decoded on the guarded page over
// backdrop cells, every cell of the picture as it is and every other cell untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/picture.h"

// The first cell that differs, or a write outside the page; nullopt when it matches.
std::optional<std::string> drawingDifference(const std::vector<std::uint8_t>& stream,
                                             const pictools::Picture& picture);
