// Images in the kitty graphics protocol: a picture sent as PNG and shown at the cursor,
// each under an id of its own, so that sending the id again replaces it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/raster.h"

// Appends the commands that transmit `image` and show it at the cursor, 1:1, without
// moving the cursor and without any answer from the terminal; an image with the same id
// is replaced.
void appendKittyImage(std::string& out, const RgbImage& image, std::uint32_t id);

// Removes every image this program showed.
inline constexpr const char* kittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

// The payload of a command as base64 (RFC 4648, with padding).
std::string base64(std::string_view bytes);
