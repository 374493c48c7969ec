// Pictures as PNG files, written whole under a temporary name and then renamed, or as
// PNG bytes in memory.
#pragma once

#include <string>

#include "platform/output_file.h"
#include "platform/raster.h"

// Writes `image` as a PNG at `path`: a palette image of its colours when it has at most
// 256 (4-bit indices for up to 16), 8-bit RGB otherwise; throws OutputError with a one-line reason
// ("cannot write shot.png: No space left on device"), leaving no file under that name.
void writePng(const std::string& path, const RgbImage& image);
// The same into an open output, which the caller commits.
void writePng(OutputFile& file, const RgbImage& image);

// `image` as the bytes of a PNG as above, compressed for speed; throws std::bad_alloc
// (the only way it can fail in memory).
std::string pngBytes(const RgbImage& image);
