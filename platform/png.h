// Pictures as PNG files, written whole under a temporary name and then renamed.
#pragma once

#include <string>

#include "platform/raster.h"

// Writes `image` as an 8-bit RGB PNG at `path`; throws OutputError with a one-line reason
// ("cannot write shot.png: No space left on device"), leaving no file under that name.
void writePng(const std::string& path, const RgbImage& image);
