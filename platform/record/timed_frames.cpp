// The Matroska elements around raw frames: an EBML header, a segment and a cluster of
// unknown size each (the stream is written once, front to back, into a pipe), one
// cluster a frame so that its time needs no offset arithmetic.
#include "platform/record/timed_frames.h"

#include <initializer_list>

namespace {

std::string id(std::initializer_list<unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }

// Sizes are always eight bytes long: simple, and any frame fits.
std::string size(std::uint64_t n) {
    std::string bytes(8, '\0');
    bytes[0] = 0x01;
    for (int i = 7; i >= 1; --i, n >>= 8) bytes[i] = static_cast<char>(n & 0xFF);
    return bytes;
}

const std::string unknownSize = id({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});

std::string element(const std::string& name, const std::string& data) {
    return name + size(data.size()) + data;
}

std::string number(const std::string& name, std::uint64_t value) {
    std::string bytes(8, '\0');
    for (int i = 7; i >= 0; --i, value >>= 8) bytes[i] = static_cast<char>(value & 0xFF);
    return element(name, bytes);
}

}  // namespace

std::string timedFramesHeader(int width, int height, PixelLayout layout) {
    const std::string ebml =
        element(id({0x1A, 0x45, 0xDF, 0xA3}),
                number(id({0x42, 0x86}), 1) + number(id({0x42, 0xF7}), 1) + number(id({0x42, 0xF2}), 4) +
                    number(id({0x42, 0xF3}), 8) + element(id({0x42, 0x82}), "matroska") +
                    number(id({0x42, 0x87}), 4) + number(id({0x42, 0x85}), 2));
    const std::string info = element(id({0x15, 0x49, 0xA9, 0x66}), number(id({0x2A, 0xD7, 0xB1}), 1000));
    // ColourSpace is the raw picture's FourCC.
    const std::string fourcc = layout == PixelLayout::rgb24 ? std::string("RGB\x18", 4) : "I420";
    const std::string video = number(id({0xB0}), static_cast<std::uint64_t>(width)) +
                              number(id({0xBA}), static_cast<std::uint64_t>(height)) +
                              element(id({0x2E, 0xB5, 0x24}), fourcc);
    const std::string track = number(id({0xD7}), 1) + number(id({0x73, 0xC5}), 1) + number(id({0x83}), 1) +
                              element(id({0x86}), "V_UNCOMPRESSED") + element(id({0xE0}), video);
    const std::string tracks = element(id({0x16, 0x54, 0xAE, 0x6B}), element(id({0xAE}), track));
    return ebml + id({0x18, 0x53, 0x80, 0x67}) + unknownSize + info + tracks;
}

std::string timedFrameHead(Micros start, Micros duration, std::size_t pixelBytes) {
    // A Block: track 1, no time offset within the cluster, no flags; its duration goes
    // first in the group so that the pixels can follow this head as they are.
    const std::string blockHead = id({0x81, 0x00, 0x00, 0x00});
    const std::string blockDuration = number(id({0x9B}), static_cast<std::uint64_t>(duration));
    const std::string block = id({0xA1}) + size(blockHead.size() + pixelBytes) + blockHead;
    const std::string group = id({0xA0}) + size(blockDuration.size() + block.size() + pixelBytes);
    return id({0x1F, 0x43, 0xB6, 0x75}) + unknownSize +
           number(id({0xE7}), static_cast<std::uint64_t>(start)) + group + blockDuration + block;
}
