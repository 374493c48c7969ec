// The retrace beat: frame k at k / 70.086 s, exactly, however long the run.
#include <gtest/gtest.h>

#include "platform/clock.h"

#include <limits>

namespace {

TEST(Beat, FramesAreAtKOver70086MilliHertz) {
    EXPECT_EQ(beatTime(0), 0);
    EXPECT_EQ(beatTime(1), 14268185);                   // ceil(1e12 / 70086)
    EXPECT_EQ(beatTime(70086), 1000 * nanosPerSecond);  // a thousand seconds exactly
    EXPECT_EQ(beatTime(70086 * 36), 36000 * nanosPerSecond);
}

TEST(Beat, BeatAtIsTheLastStartedBeat) {
    for (std::uint64_t frame : {0ull, 1ull, 2ull, 69ull, 70086ull, 4'000'000ull}) {
        EXPECT_EQ(beatAt(beatTime(frame)), frame);
        EXPECT_EQ(beatAt(beatTime(frame + 1) - 1), frame);
    }
}

TEST(Beat, RetraceIsTwoOf449Lines) { EXPECT_EQ(retraceLength(), 14268185 * 2 / 449); }

// A screen sleeps wall-clock time: at twice the speed a tenth of movie time is 50 ms.
TEST(RealClockSpeed, WallTimeUntilAMovieTimeFollowsTheSpeed) {
    RealClock clock;
    clock.pause();  // reads only what it is set to
    clock.setNow(0);
    const struct {
        double speed;
        Nanos movieTime, wall;
    } cases[] = {{1, 100 * nanosPerMilli, 100 * nanosPerMilli},
                 {2, 100 * nanosPerMilli, 50 * nanosPerMilli},
                 {0.25, 100 * nanosPerMilli, 400 * nanosPerMilli},
                 {4, 1, 1},  // never less than the time left
                 {2, -5, 0},
                 {0.25, std::numeric_limits<Nanos>::max(), std::numeric_limits<Nanos>::max()}};
    for (const auto& c : cases) {
        clock.setSpeed(c.speed);
        EXPECT_EQ(clock.wallTimeUntil(c.movieTime), c.wall) << c.speed << " " << c.movieTime;
    }
}

}  // namespace

namespace {

TEST(Seconds, MessagesShowTheShortestExactForm) {
    EXPECT_EQ(secondsText(10800 * nanosPerSecond), "10800");
    EXPECT_EQ(secondsText(3050 * nanosPerMilli), "3.05");
    EXPECT_EQ(secondsText(1), "0.000000001");
}

}  // namespace
