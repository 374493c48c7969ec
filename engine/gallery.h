// The logo gallery that closes each movie: logos paged with the arrow keys above a
// banner, an advert ticker pulsing on row 24, until the viewer presses an ordinary key.
#pragma once

#include <cstdint>
#include <span>

#include "engine/console.h"
#include "engine/pictures.h"

struct GalleryConfig {
    std::span<const CrunchedScreen> logos;  // logo k is logos[k - 1], drawn at row 1, column 1
    std::uint8_t galleryBottom;             // the gallery window is rows 1..galleryBottom
    CrunchedScreen banner;                  // drawn once at column 1 of bannerRow
    std::uint8_t bannerRow;
    std::uint16_t pauseTenths;  // dark pause before drawing; 0: no wait at all
    std::span<const Text> tickerLines;
    std::uint8_t barWidth;
    std::uint8_t brightAttribute;  // the bar, and the text at full strength
    std::uint8_t dimAttribute;     // the text on a line's first tick
    std::uint8_t midAttribute;     // the text as it starts to fade
    std::uint8_t hiddenAttribute;  // foreground = background: the text vanishes into the bar
};

// Returns on an ordinary key (Esc included) with the screen cleared in attribute 7 and
// the key in lastKey.
void runLogoGallery(const GalleryConfig& config);
// Draws logo k of the running gallery; outside 1..count it only clears the window.
void showLogo(int k);
