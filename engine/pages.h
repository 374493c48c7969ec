// Full-screen text pages: the shared line buffer the scripts fill and showTextPage,
// which centres the lines, fades them in, holds them by their length and fades out.
#pragma once

#include <cstdint>
#include <span>

#include "engine/console.h"

inline constexpr int pageLineCapacity = 80;
inline constexpr int pageLineCount = 15;

struct PageLine {
    std::uint8_t length = 0;  // 0 is a blank line
    std::uint8_t chars[pageLineCapacity] = {};
};

// Line k of a page (1..15) is PageLines[k - 1].
extern PageLine PageLines[pageLineCount];

// Puts a text into line k (1..15) of the page, keeping its first 80 characters.
void setPageLine(int k, const Text& text);
// Fills lines 1.. from the texts in order (Text{} is a blank line); at most 15 are taken.
void setPageLines(std::span<const Text> texts);

void showTextPage(std::uint8_t n);
