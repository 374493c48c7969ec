// Test helpers for pictures: PNG files read back as 8-bit RGB, crops, and comparison.
#pragma once

#include <string>

#include "platform/raster.h"

// Any PNG as 8-bit RGB (palette, grey and alpha are converted); throws std::runtime_error.
RgbImage readPng(const std::string& path);

RgbImage crop(const RgbImage& image, int x, int y, int width, int height);

// "" when equal, else where and how they first differ.
std::string firstDifference(const RgbImage& expected, const RgbImage& actual);
