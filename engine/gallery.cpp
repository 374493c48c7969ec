// The logo gallery: the random first logo, paging with the arrow keys, the ticker's
// 25-tick colour pulse on row 24 and the ordinary key that ends it.
#include "engine/gallery.h"

#include <optional>

#include "engine/frame.h"
#include "engine/pacing.h"
#include "engine/text.h"

namespace {

constexpr std::uint16_t tickMs = 250;
constexpr std::uint8_t ticksPerLine = 25;
constexpr int tickerRow = 24;
constexpr std::uint8_t upScan = 72, leftScan = 75, rightScan = 77, downScan = 80;

const GalleryConfig* runningGallery = nullptr;

int logoCount() { return static_cast<int>(runningGallery->logos.size()); }

// The text colour of a line's pulse on the ticks that draw it.
std::optional<std::uint8_t> pulseAttribute(std::uint8_t tick) {
    switch (tick) {
        case 0: return runningGallery->dimAttribute;
        case 2:
        case 5:
        case 15: return runningGallery->brightAttribute;
        case 18: return runningGallery->midAttribute;
        case 20: return runningGallery->hiddenAttribute;
        default: return std::nullopt;
    }
}

// Up and Right page forward, Left and Down back, both wrapping; other scan codes do
// nothing at all.
void pageLogos(std::uint8_t& currentLogo, std::uint8_t scanCode) {
    const int count = logoCount();
    if (scanCode == upScan || scanCode == rightScan) {
        currentLogo = static_cast<std::uint8_t>(currentLogo + 1 > count ? 1 : currentLogo + 1);
        showLogo(currentLogo);
    } else if (scanCode == leftScan || scanCode == downScan) {
        currentLogo = static_cast<std::uint8_t>(currentLogo - 1 < 1 ? count : currentLogo - 1);
        showLogo(currentLogo);
    }
}

}  // namespace

void showLogo(int k) {
    if (runningGallery == nullptr) {
        return;
    }
    const std::uint8_t remembered = textAttribute;
    setWindow(1, 1, screenColumns, runningGallery->galleryBottom);
    textAttribute = 7;
    clearScreen();
    setWindow(1, 1, screenColumns, screenRows);
    textAttribute = remembered;
    if (k >= 1 && k <= logoCount()) {
        uncrunch(runningGallery->logos[k - 1]);
    }
}

// The first logo is drawn from 1 to count - 1, so the last one is only ever reached by
// paging. Keys are polled once a tick, after the drawing, one key a tick at most.
void runLogoGallery(const GalleryConfig& config) {
    runningGallery = &config;
    blackOutIfEffects();
    if (config.pauseTenths != 0) {
        waitTenths(config.pauseTenths);
    }
    clearScreen();
    std::uint8_t currentLogo =
        static_cast<std::uint8_t>(randomBelow(static_cast<std::uint16_t>(logoCount() - 1)) + 1);
    uncrunch(config.banner, screenOffset(config.bannerRow, 1));
    showLogo(currentLogo);
    fadeInFromBlackIfEffects(50);

    const Text bar = repeatChar(config.barWidth, ' ');
    const int lineCount = static_cast<int>(config.tickerLines.size());
    std::int16_t tickerLine = 0;
    std::uint8_t tickerTick = ticksPerLine - 1;
    lastKey = 0;
    while (lastKey == 0) {
        delayMs(tickMs);
        if (++tickerTick == ticksPerLine) {
            tickerTick = 0;
            ++tickerLine;
            gotoXY(1, tickerRow);
            textAttribute = config.brightAttribute;
            writeCentered(bar);
        }
        if (tickerLine > lineCount) {
            tickerLine = 1;
        }
        const std::optional<std::uint8_t> attribute = pulseAttribute(tickerTick);
        if (attribute && lineCount > 0) {
            textAttribute = *attribute;
            gotoXY(1, tickerRow);
            writeCentered(config.tickerLines[tickerLine - 1]);
        }
        if (keyPressed()) {
            lastKey = readKey();
            if (lastKey == 0) {
                pageLogos(currentLogo, readKey());
            }
        }
    }

    fadeToBlackIfEffects();
    textAttribute = 7;
    clearScreen();
    fadeInFromBlackIfEffects(1);
    runningGallery = nullptr;
}
