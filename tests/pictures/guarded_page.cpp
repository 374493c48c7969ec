// The guarded page behind cellMemory in the picture tests.
#include "tests/pictures/guarded_page.h"

#include <algorithm>
#include <array>

#include "engine/platform.h"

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

bool guardsIntact() {
    const auto intact = [](std::uint8_t b) { return b == guardValue; };
    return std::all_of(memory.begin(), memory.begin() + guardBytes, intact) &&
           std::all_of(memory.end() - guardBytes, memory.end(), intact);
}

std::pair<std::uint8_t, std::uint8_t> pageCell(int row, int column) {
    const int at = 160 * (row - 1) + 2 * (column - 1);
    return {cellMemory[at], cellMemory[at + 1]};
}
