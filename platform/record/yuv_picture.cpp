// RGB to BT.709 limited-range YUV, a dot at a time: a screen has at most 16 colours, so
// each distinct colour is converted once a picture.
#include "platform/record/yuv_picture.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

struct Yuv {
    std::uint8_t y, u, v;
};

std::uint8_t clamped(double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
}

Yuv toYuv(const std::uint8_t* rgb) {
    const double r = rgb[0] / 255.0, g = rgb[1] / 255.0, b = rgb[2] / 255.0;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    return {
        clamped(16 + 219 * y), clamped(128 + 224 * (b - y) / 1.8556), clamped(128 + 224 * (r - y) / 1.5748)};
}

// The colours converted so far in a picture, the last one found checked first: runs of
// one colour are the rule on a text screen.
class ColourCache {
public:
    Yuv operator()(const std::uint8_t* rgb) {
        const std::uint32_t key =
            1u << 24 | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
        if (entries_[last_].key == key) return entries_[last_].yuv;
        for (std::size_t i = 0; i < used_; ++i) {
            if (entries_[i].key == key) {
                last_ = i;
                return entries_[i].yuv;
            }
        }
        last_ = used_ < entries_.size() ? used_++ : 0;
        entries_[last_] = {key, toYuv(rgb)};
        return entries_[last_].yuv;
    }

private:
    struct Entry {
        std::uint32_t key = 0;
        Yuv yuv{};
    };
    std::array<Entry, 64> entries_{};
    std::size_t used_ = 0, last_ = 0;
};

}  // namespace

std::size_t yuv420Size(int width, int height) {
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    return w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2);
}

void YuvPicture::update(const RgbImage& picture) {
    const int scale = scale_;
    const int width = picture.width * scale, height = picture.height * scale;
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const bool fresh = previous_.width != picture.width || previous_.height != picture.height;
    planes_.resize(yuv420Size(width, height));
    std::vector<bool> changed(static_cast<std::size_t>(picture.height), true);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(picture.width);
    if (!fresh) {
        for (int y = 0; y < picture.height; ++y)
            changed[y] = std::memcmp(picture.pixel(0, y), previous_.pixel(0, y), rowBytes) != 0;
    }
    previous_ = picture;

    std::uint8_t* const luma = planes_.data();
    std::uint8_t* const u = luma + static_cast<std::size_t>(width) * height;
    std::uint8_t* const v = u + static_cast<std::size_t>(chromaWidth) * chromaHeight;
    ColourCache convert;
    for (int y = 0; y < picture.height; ++y) {
        if (!changed[y]) continue;
        std::uint8_t* const row = luma + static_cast<std::size_t>(y) * scale * width;
        std::uint8_t* out = row;
        const std::uint8_t* in = picture.pixel(0, y);
        for (int x = 0; x < picture.width; ++x, in += 3) {
            const std::uint8_t level = convert(in).y;
            for (int copy = 0; copy < scale; ++copy) *out++ = level;
        }
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(row + copy * width, row, static_cast<std::size_t>(width));
    }
    for (int cy = 0; cy < chromaHeight; ++cy) {
        if (!changed[2 * cy / scale]) continue;
        const std::uint8_t* const in = picture.pixel(0, 2 * cy / scale);
        std::uint8_t* outU = u + static_cast<std::size_t>(cy) * chromaWidth;
        std::uint8_t* outV = v + static_cast<std::size_t>(cy) * chromaWidth;
        for (int cx = 0; cx < chromaWidth; ++cx) {
            const Yuv colour = convert(in + 3 * (2 * cx / scale));
            *outU++ = colour.u;
            *outV++ = colour.v;
        }
    }
}
