// The straightforward PNG writer a snapshot is held against: every pixel as 8-bit RGB
// through libpng at its default compression.
#pragma once

#include <string>

#include "platform/raster.h"

// Throws std::runtime_error when the file cannot be written.
void writeRgbPng(const std::string& path, const RgbImage& image);
