// Binary screens (.bin): the 4000 bytes of an 80x25 text page, a character then an
// attribute per cell, as the adapter holds them.
#pragma once

#include <string>

#include "engine/machine.h"
#include "tools/picture.h"

namespace pictools {

inline constexpr std::size_t binScreenSize = screenBytes;

// Every cell of the page; a SAUCE record after the 4000 bytes is allowed.
Screen readBin(const std::string& data, const std::string& file);

// The picture drawn on a page cleared as the BIOS clears it (spaces in attribute 07h).
std::string writeBin(const Picture& picture);

}  // namespace pictools
