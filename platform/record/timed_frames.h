// Raw pictures, each with its own start time and duration, as the Matroska stream
// that ffmpeg reads them from: the timing of every frame travels with the frame.
#pragma once

#include <cstdint>
#include <string>

// Microseconds, Matroska's tick here.
using Micros = std::int64_t;

// How the pictures' bytes are laid out.
enum class PixelLayout {
    rgb24,    // three bytes a pixel, rows top to bottom
    yuv420p,  // the Y plane, then U and V at half the width and height (rounded up)
};

// The stream's header for `width` x `height` pictures.
std::string timedFramesHeader(int width, int height, PixelLayout layout);

// What goes ahead of one picture's `size` pixel bytes, which follow it unchanged.
std::string timedFrameHead(Micros start, Micros duration, std::size_t size);
