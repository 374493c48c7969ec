// The VGA picture as 4:2:0 YUV for the players' codecs: BT.709, limited range, every dot
// enlarged to a block first.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster.h"

// `picture` with every pixel `scale` x `scale`, as yuv420p planes. Each chroma sample is
// that of the dot under its block's top-left pixel: with an even scale every block lies
// within one dot, so no colour bleeds into the next. Only the rows that changed since the
// last picture are converted again.
class YuvPicture {
public:
    explicit YuvPicture(int scale) : scale_(scale) {}
    void update(const RgbImage& picture);
    const std::vector<std::uint8_t>& planes() const { return planes_; }

private:
    int scale_;
    RgbImage previous_;
    std::vector<std::uint8_t> planes_;
};

// The size in bytes of a yuv420p picture of `width` x `height`.
std::size_t yuv420Size(int width, int height);
