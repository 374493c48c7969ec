// Where a terminal model does not show the adapter's page as the terminal front-end
// draws it, cell by cell, for the recording tests' messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/adapter.h"
#include "platform/raster.h"
#include "tests/terminal/vterm_model.h"

// Empty when every cell shows the adapter's glyph, foreground (except on a space) and
// background at beat `frame`; else the count and the first few differing cells.
std::string pageDifferences(const VTermModel& terminal, const VideoAdapter& video, std::uint64_t frame);

// The same against a moment known from its snapshots: the cells (.bin) at beat `frame`
// for the glyphs, and the VGA picture (.png, scale 1) for the colours, read from a dot
// that the ROM font leaves as background and one it sets.
std::string pictureDifferences(const VTermModel& terminal,
                               const std::array<std::uint8_t, screenBytes>& cells,
                               const RgbImage& picture,
                               std::uint64_t frame);
