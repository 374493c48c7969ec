// Fuzzes the decoder: any bytes at any target and length must leave everything
// outside the page alone and read nothing past the length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/pictures.h"
#include "tests/pictures/guarded_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto target = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    const std::size_t rest = size - 4;
    const std::size_t asked = static_cast<std::size_t>(data[2] | data[3] << 8);
    // The stream gets a buffer of exactly its length, so a read past it is caught.
    const std::vector<std::uint8_t> stream(data + 4, data + 4 + (asked < rest ? asked : rest));
    fillPage(' ', 0x07);
    uncrunch(stream.data(), target, static_cast<std::uint16_t>(stream.size()));
    if (!guardsIntact()) __builtin_trap();
    return 0;
}
