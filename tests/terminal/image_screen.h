// A graphical terminal's screen as our image frames paint it, for tests: cursor moves,
// clears, Sixel images decoded by libsixel's sixel2png and kitty PNG payloads, each
// pasted at the cursor's cell.
#pragma once

#include <string>
#include <string_view>

#include "platform/raster.h"

class ImageScreenModel {
public:
    ImageScreenModel(int width, int height, int cellWidth, int cellHeight);

    // Bytes the program sent, whole sequences only.
    void feed(std::string_view bytes);

    const RgbImage& picture() const { return picture_; }
    int images() const { return images_; }

private:
    void paste(const RgbImage& image);
    std::size_t controlSequence(std::string_view bytes, std::size_t at);
    std::size_t controlString(std::string_view bytes, std::size_t at);
    void kittyGraphics(std::string_view body);

    int cellWidth_, cellHeight_;
    int row_ = 0, column_ = 0;
    RgbImage picture_;
    std::string kittyPayload_;
    int images_ = 0;
};

// Decodes base64 (with or without padding); throws std::runtime_error on a bad digit.
std::string unbase64(std::string_view text);
