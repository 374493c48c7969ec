// The trace's time stamps (milliseconds with their exact fraction) and its font checksums.
#include <gtest/gtest.h>

#include <zlib.h>

#include <vector>

#include "platform/crc32.h"
#include "platform/trace.h"

namespace {

TEST(Trace, MillisecondsAreShortAndExact) {
    const std::pair<Nanos, const char*> cases[] = {{0, "0"},
                                                   {1'500'000, "1.5"},
                                                   {14'268'185, "14.268185"},
                                                   {100 * nanosPerMilli, "100"},
                                                   {1, "0.000001"}};
    for (const auto& [time, text] : cases) {
        std::string out;
        appendMilliseconds(out, time);
        EXPECT_EQ(out, text);
    }
}

// The font checksum is zlib's crc32, which readers of the trace compute to compare fonts.
TEST(Trace, FontChecksumIsZlibsCrc32) {
    std::vector<std::uint8_t> table(fontBytes);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc32Of(check, sizeof check), 0xCBF43926u);
    EXPECT_EQ(crc32Of(nullptr, 0), 0u);
    EXPECT_EQ(crc32Of(table.data(), table.size()), crc32(0L, table.data(), table.size()));
}

}  // namespace
