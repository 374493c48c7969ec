// waitTenths against key scripts at exact movie times, both endings of abortMovie, and
// each transition's sequence of waits and colour transfers with effects on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/frame.h"
#include "engine/pacing.h"
#include "engine/palette.h"
#include "engine/text.h"
#include "platform/pckeys.h"
#include "tests/engine/fixture_picture.h"
#include "tests/engine/machine_watch.h"

namespace {

// No case types the code 99 ('c'), so finding it in lastKey after a wait shows that the wait read
// no key.
constexpr std::uint8_t untouched = 99;

// The last three lists run in parallel, one entry per wait. The end times count from the start of
// the run, not from the start of each wait.
struct WaitCase {
    const char* name;
    const char* keys;
    bool keyWaitingAtStart;
    std::vector<std::uint16_t> waits;
    std::vector<double> endsMs;  // when each wait returns
    std::vector<int> lastKeys;   // lastKey after each
};

TEST(WaitTenths, EndsOnTheTenthAfterAKeyAndSwallowsOneKey) {
    // Keys are noticed only as a tenth ends. In the two-key case both arrive before 1100 ms, but
    // the first wait takes just 'a'; the second finds 'b' waiting and still spends a full tenth,
    // ending at 1200. An extended key is two codes, so Right gives 0 to one wait and 77 to the
    // next. A count of zero runs through all 16 bits: 65536 tenths are 6553600 ms.
    const std::vector<WaitCase> cases = {
        {"no key", "", false, {50}, {5000}, {untouched}},
        {"a key 3.05 s in", "a@3.05", false, {50}, {3100}, {'a'}},
        {"a key already waiting", "", true, {50}, {100}, {'a'}},
        {"a key in the last tenth", "a@4.95", false, {50}, {5000}, {'a'}},
        {"one tenth, no key", "", false, {1}, {100}, {untouched}},
        {"one tenth, a key waiting", "", true, {1}, {100}, {'a'}},
        {"two keys in one wait", "a@1.02 b@1.05", false, {50, 50}, {1100, 1200}, {'a', 'b'}},
        {"an extended key across two waits", "Right@2.05", false, {50, 50}, {2100, 2200}, {0, 77}},
        {"zero with a key", "a@10", false, {0}, {10000}, {'a'}},
        {"zero counts 65536 tenths", "", false, {0}, {6553600}, {untouched}},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine m(c.keys);
        // Pushed before the run starts, so the key is there at time zero and the wait still has to
        // last its first 100 ms.
        if (c.keyWaitingAtStart) m.machine().keyboard.push(asciiKey('a'));
        lastKey = untouched;
        std::vector<double> ends;
        std::vector<int> keys;
        // The run gives -1 when the code under test returns normally; an aborted movie gives its
        // exit code, 0, instead.
        EXPECT_EQ(m.run([&] {
            for (const std::uint16_t n : c.waits) {
                waitTenths(n);
                ends.push_back(m.nowMs());
                keys.push_back(lastKey);
            }
        }),
                  -1);
        EXPECT_EQ(ends, c.endsMs);
        EXPECT_EQ(keys, c.lastKeys);
        EXPECT_TRUE(m.machine().keyboard.empty());
    }
}

// Taken from a freshly built adapter, so the expected colours don't depend on the machine under
// test.
DacTable defaultColours() { return VideoAdapter{}.dac; }

struct AbortCase {
    const char* name;
    bool effects;
    const char* trace;
    bool normalScreen;  // else only the window was cleared, in its attribute
};

// Both start from a screen of 'A' with a small window set and the cursor hidden, as
// in the police computer's menu.
TEST(AbortMovie, EndsWithExitCodeZeroAndTheScreenOfItsEnding) {
    // The leading "R W3" is the test's own blackOut and one-step fade-in, whose writes follow each
    // other and merge. They take up movie time before the wait begins, so its tenth tenth ends
    // after the Esc at 1.05 s and ten are enough. Without effects the wait starts at 0 and needs
    // the eleventh, at 1100 ms.
    const std::vector<AbortCase> cases = {
        {"with effects: fade out, normal mode, colours back", true, "R W3 wait1000 K27 R W62 M W2", true},
        {"without effects: only the window cleared", false, "wait1100 K27", false},
    };
    for (const AbortCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine m("Esc@1.05");
        movieSettings.effectsEnabled = c.effects;
        // The fill covers attribute bytes too, so an untouched cell reads as 'A' in both halves.
        std::fill(m.machine().video.cells.begin(), m.machine().video.cells.end(), 'A');
        const int code = m.run([&] {
            setCursorShape(0x20, 0x20);
            setWindow(10, 5, 30, 10);
            textAttribute = 0x4F;
            if (c.effects) {
                blackOut();
                fadeInFromBlack(1);
            }
            waitTenths(50);
            // Reached only if Esc fails to end the run from inside waitTenths.
            ADD_FAILURE() << "waitTenths returned after Esc";
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(traceSignature(m.allEvents()), c.trace);
        EXPECT_EQ(m.dac(), defaultColours());
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const bool inWindow = row >= 5 && row <= 10 && column >= 10 && column <= 30;
                const Cell expected = c.normalScreen ? Cell(' ', 0x07)
                                      : inWindow     ? Cell(' ', 0x4F)
                                                     : Cell('A', 'A');
                ASSERT_EQ(m.cell(row, column), expected) << row << "," << column;
            }
        }
        const VideoAdapter& video = m.machine().video;
        EXPECT_EQ(video.cursorVisible(), c.normalScreen);
        // The adapter counts rows and columns from 0, so 4 and 9 are the top-left cell of the
        // window set at column 10, row 5.
        EXPECT_EQ(video.cursorRow, c.normalScreen ? 0 : 4);
        EXPECT_EQ(video.cursorColumn, c.normalScreen ? 0 : 9);
    }
}

// Esc at 120 ms falls in the second character's 100 ms, so the message stops at 200 ms but leaves
// the key unread. The following wait spends one tenth, reads it at 300 ms and ends the movie,
// hence a single K27 after wait300.
TEST(AbortMovie, EscDuringAMessageEndsTheMovieAfterOneTenthOfTheNextWait) {
    TestMachine m("Esc@0.12");
    movieSettings.effectsEnabled = false;
    movieSettings.messageStyle = 2;  // Flash: 100 ms a character, the key tested after each
    const int code = m.run([] {
        showMessage("Hello there");
        waitTenths(50);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(traceSignature(m.allEvents()), "wait300 K27");
}

// The two traces must differ only in their colour transfers: the waits stay the same length with
// effects off. Where a fade separated two waits they then merge, as pictureInterlude's 10000 and
// 1000 become 11000.
struct TransitionCase {
    const char* name;
    std::function<void()> call;
    const char* withEffects;
    const char* withoutEffects;
    bool clears;
    bool draws;
    std::uint8_t attributeAfter;
};

// Each case starts in attribute 0x1E on a screen of 'J' that a clear would remove.
TEST(Transitions, RunTheirStepsInOrderAndSkipOnlyThePaletteWithoutEffects) {
    const std::vector<TransitionCase> cases = {
        {"holdThenFade", [] { holdThenFade(20); }, "wait2000 R W62", "wait2000", false, false, 0x1E},
        {"fadeAndClear", [] { fadeAndClear(); }, "R W62", "", true, false, 0x07},
        {"holdFadeClear", [] { holdFadeClear(20); }, "wait2000 R W62", "wait2000", true, false, 0x1E},
        {"pictureInterlude",
         [] { pictureInterlude(fixturePicture); },
         "W51 wait10000 R W62 wait1000",
         "wait11000",
         true,
         false,
         0x1E},
        {"fadeInToCaption", [] { fadeInToCaption(10, 0x4E); }, "W11", "", false, false, 0x4E},
        {"drawToCaption", [] { drawToCaption(fixturePicture, 0x4E); }, "", "", false, true, 0x4E},
        {"holdToCaption", [] { holdToCaption(0x4E); }, "wait10000", "wait10000", false, false, 0x4E},
        {"revealFromBlack",
         [] { revealFromBlack(fixturePicture); },
         "wait1000 W51",
         "wait1000",
         true,
         true,
         0x1E},
        {"revealThroughWhite",
         [] { revealThroughWhite(fixturePicture); },
         "R W1 wait1000 W51",
         "wait1000",
         true,
         true,
         0x1E},
    };
    for (const TransitionCase& c : cases) {
        for (const bool effects : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (effects ? " with effects" : " without effects"));
            TestMachine m;
            movieSettings.effectsEnabled = effects;
            std::fill(m.machine().video.cells.begin(), m.machine().video.cells.end(), 'J');
            std::uint8_t attributeAfter = 0;
            m.run([&] {
                textAttribute = 0x1E;
                c.call();
                attributeAfter = textAttribute;
            });
            EXPECT_EQ(traceSignature(m.allEvents()), effects ? c.withEffects : c.withoutEffects);
            EXPECT_EQ(attributeAfter, c.attributeAfter);
            // Row 20 lies below the two-row picture, so this cell shows only whether the screen
            // was cleared, and in which attribute.
            const auto far = c.clears ? Cell(' ', c.attributeAfter) : Cell('J', 'J');
            EXPECT_EQ(m.cell(20, 40), far);
            if (c.draws) {
                // The second character of "Hi" and the last of the five blocks prove that both
                // picture rows were drawn.
                EXPECT_EQ(m.cell(1, 2), Cell('i', 0x0F));
                EXPECT_EQ(m.cell(2, 5), Cell(fixtureBlock, fixtureBlockAttribute));
            }
            // Only the caption transitions end in 0x4E, so the attribute also picks out the cases
            // that must leave the cursor at the start of the bottom row, 24 and 0 counted from
            // zero.
            if (c.attributeAfter == 0x4E) {
                EXPECT_EQ(m.machine().video.cursorRow, 24);
                EXPECT_EQ(m.machine().video.cursorColumn, 0);
            }
        }
    }
}

TEST(Transitions, FadeOutsLeaveAtMostOneAndRevealsReturnToTheRememberedColours) {
    const DacTable shown = defaultColours();
    {
        TestMachine m;
        m.run([] { holdThenFade(1); });
        // The fade stops just short of black: the brightest component left is exactly 1, not 0.
        EXPECT_EQ(*std::max_element(m.dac().begin(), m.dac().end()), 1);
    }
    for (const bool throughWhite : {false, true}) {
        TestMachine m;
        m.run([&] {
            if (throughWhite) {
                revealThroughWhite(fixturePicture);
            } else {
                // revealFromBlack neither reads the colour table nor darkens it, so blackOut has
                // to come first; revealThroughWhite does its own read.
                blackOut();
                revealFromBlack(fixturePicture);
            }
        });
        EXPECT_EQ(m.dac(), shown) << (throughWhite ? "through white" : "from black");
    }
}

}  // namespace
