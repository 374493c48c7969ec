// The guarded page behind cellMemory in the picture tests.
#include "tests/pictures/guarded_page.h"

#include <array>
#include <cstring>

#include "engine/console.h"

namespace {

constexpr std::size_t guardBytes = 70000;  // past the furthest a 16-bit target and length could reach
constexpr std::uint8_t guardValue = 0xA5;
std::array<std::uint8_t, guardBytes + screenBytes + guardBytes> memory;

}  // namespace

std::uint8_t* cellMemory = memory.data() + guardBytes;

void fillPage(std::uint8_t ch, std::uint8_t attribute) {
    memory.fill(guardValue);
    for (int i = 0; i < screenBytes; i += 2) {
        cellMemory[i] = ch;
        cellMemory[i + 1] = attribute;
    }
}

// A block is all guard bytes when its first byte is one and each byte equals the next:
// one memcmp, which keeps the fuzz target fast under the sanitizers.
bool guardsIntact() {
    const auto intact = [](const std::uint8_t* block) {
        return block[0] == guardValue && std::memcmp(block, block + 1, guardBytes - 1) == 0;
    };
    return intact(memory.data()) && intact(memory.data() + guardBytes + screenBytes);
}

std::pair<std::uint8_t, std::uint8_t> pageCell(int row, int column) {
    const int at = 160 * (row - 1) + 2 * (column - 1);
    return {cellMemory[at], cellMemory[at + 1]};
}
