// The text-page line buffer and showTextPage: placement around row 13, the hold
// counted from the page's characters, and the fade in and out around it.
#include "engine/pages.h"

#include <algorithm>

#include "engine/pacing.h"
#include "engine/text.h"

void setPageLine(int k, const Text& text) {
    if (k < 1 || k > pageLineCount) {
        return;
    }
    PageLine& line = PageLines[k - 1];
    line.length = std::min<std::uint8_t>(text.length, pageLineCapacity);
    std::copy_n(text.chars, line.length, line.chars);
}

void setPageLines(std::span<const Text> texts) {
    const int count = std::min<int>(static_cast<int>(texts.size()), pageLineCount);
    for (int k = 1; k <= count; ++k) {
        setPageLine(k, texts[k - 1]);
    }
}

namespace {

Text pageText(const PageLine& line) {
    Text text;
    text.length = line.length;
    std::copy_n(line.chars, line.length, text.chars);
    return text;
}

}  // namespace

// The hold is 1.5 tenths a character, halved over the whole page in 16-bit unsigned
// arithmetic, so a page's odd half tenth is dropped once, not per line. A count above
// the buffer's 15 lines is taken as 15 rather than read past its end.
void showTextPage(std::uint8_t n) {
    const int lines = std::min<int>(n, pageLineCount);
    blackOutIfEffects();
    waitTenths(10);
    clearScreen();
    gotoXY(1, 13 - lines / 2);
    std::uint16_t count = 0;
    for (int k = 0; k < lines; ++k) {
        writeCenteredLine(pageText(PageLines[k]));
        count = static_cast<std::uint16_t>(count + PageLines[k].length);
    }
    const auto hold = static_cast<std::uint16_t>(count + count / 2);
    fadeInFromBlackIfEffects(50);
    waitTenths(hold);
    fadeToBlackIfEffects();
    clearScreen();
    fadeInFromBlackIfEffects(1);
}
