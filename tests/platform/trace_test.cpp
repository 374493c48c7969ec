// The trace's time stamps: milliseconds with their exact fraction.
#include <gtest/gtest.h>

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

}  // namespace
