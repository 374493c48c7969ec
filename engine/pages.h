// Full-screen text pages: the shared line buffer the scripts fill and showTextPage,
// which centres the lines, fades them in, holds them by their length and fades out.
#pragma once

#include <cstdint>
#include <span>

#include "engine/console.h"
#include "engine/state.h"

// Puts a text into line k (1..15) of the page, keeping its first 80 characters.
void setPageLine(int k, const Text& text);
// Fills lines 1.. from the texts in order (Text{} is a blank line); at most 15 are taken.
void setPageLines(std::span<const Text> texts);

void showTextPage(std::uint8_t n);
