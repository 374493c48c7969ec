// The keyboard: the 15-key buffer, extended keys as two reads, busy polling's cost.
#include <gtest/gtest.h>

#include "engine/console.h"
#include "tests/support/test_machine.h"

namespace {

// Feeds scripted keys to a simulated machine and checks what polling and reading return and how
// far they move the machine's clock. A script item may carry a time; a read waits for it by
// advancing that clock.
TEST(Keyboard, ExtendedKeyReadsAsZeroThenScanCodeAndPollsTrueInBetween) {
    TestMachine m("Left");
    m.run([] {
        EXPECT_EQ(readKey(), 0);
        EXPECT_TRUE(keyPressed()) << "the scan code is pending";
        EXPECT_EQ(readKey(), 75);
        EXPECT_FALSE(keyPressed());
    });
}

TEST(Keyboard, TheSixteenthKeyIsDropped) {
    TestMachine m("a@0 b@0 c@0 d@0 e@0 f@0 g@0 h@0 i@0 j@0 k@0 l@0 m@0 n@0 o@0 p@0 q@1");
    std::string read;
    m.run([&] {
        // The pause lets all sixteen keys due at time 0 arrive before one is read, so p finds the
        // buffer full. The last readKey then waits for q.
        delayMs(500);
        while (keyPressed()) read += static_cast<char>(readKey());
        read += static_cast<char>(readKey());
    });
    EXPECT_EQ(read, "abcdefghijklmnoq");
    EXPECT_EQ(m.events("key_dropped").size(), 1u);
}

TEST(Keyboard, UntimedKeysAnswerWhenAskedAndTimedOnesMoveTheClock) {
    TestMachine m("x y@2.5 z+0.25");
    std::vector<double> readAt;
    m.run([&] {
        for (int i = 0; i < 3; ++i) {
            readKey();
            readAt.push_back(m.nowMs());
        }
    });
    // z+0.25 counts from the key before it: 2500 + 250 = 2750.
    EXPECT_EQ(readAt, (std::vector<double>{0, 2500, 2750}));
}

TEST(Keyboard, ARunOutScriptStopsTheRunWithCodeThree) {
    TestMachine m("a");
    EXPECT_EQ(m.run([] {
        readKey();
        readKey();
    }),
              3);
    EXPECT_NE(m.exit().reason.find("key script ran out"), std::string::npos);
}

TEST(Keyboard, TheTimeLimitStopsAnEndlessPoll) {
    TestMachine m("", 2.0);
    EXPECT_EQ(m.run([] {
        while (!keyPressed()) {}
    }),
              3);
    EXPECT_EQ(m.nowMs(), 2000);
}

TEST(Keyboard, BackToBackPollsCostAThreeHundredthEachAndOthersNothing) {
    TestMachine m("a@1");
    int polls = 0;
    m.run([&] {
        while (!keyPressed()) ++polls;
    });
    // One second at a three-hundredth per poll makes 300 polls. The paced run's polls each follow
    // a delay, so only its two delays of 10 ms count.
    EXPECT_EQ(polls, 300);
    TestMachine paced("a@1");
    paced.run([&] {
        delayMs(10);
        keyPressed();
        delayMs(10);
        keyPressed();
    });
    EXPECT_EQ(paced.nowMs(), 20);
}

}  // namespace
