// The fades' exact values step by step, the transfers each operation makes, and the
// retrace timing of every transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/console.h"
#include "engine/palette.h"
#include "tests/engine/machine_watch.h"

namespace {

// Runs palette operations on a fresh TestMachine per case and checks the colour tables they send
// to the display, down to single bytes, along with the beats they are sent on. The operations
// share the global paletteBanks: the fade-ins start from saved, fadeOut works on live, and
// complement holds the distance of saved from full white. A test fills a bank directly, or lets
// blackOut, whiteOut or savePalette fill it from the display, before it runs the fade. DacWrites
// keeps a copy of the table for each write, while the transfer tests count the machine's own
// events.
void setSaved(std::uint8_t value) { std::fill_n(paletteBanks.saved, paletteBytes, value); }
void setLive(std::uint8_t value) { std::fill_n(paletteBanks.live, paletteBytes, value); }

// The first write has index 0 and already counts: a fade-in sends its black or white starting
// table there, so n steps make n + 1 writes. For fadeOut, index 0 is the first scaled table.
struct FadeCase {
    const char* name;
    std::function<void()> prepare;  // fills the banks the fade starts from
    std::function<void()> fade;
    int entryByte;                              // the byte of the table to follow
    std::vector<std::pair<int, int>> expected;  // (write index, value)
    int writes;
};

// Values after each write. The halves (13.5, 22.5, ...) are where a level summed in
// floating point comes out one lower.
TEST(PaletteFades, ComeOutExactlyAtEveryStep) {
    // Fade-ins round halves up. Saved 15 at step 9 of 10 is 13.5 and gives 14. From white, the
    // share of the complement is rounded and then taken from 63: saved 38 has complement 25, step
    // 11 of 50 is 5.5, rounded to 6, which gives 57. fadeOut keeps a percentage of the previous
    // table and drops the fraction: 63 at 99 percent is 62.37, so 62, then 61. Its number of
    // writes follows from the percentage alone, 62 at 99 percent whether the table holds 63, 10 or
    // 0.
    const std::vector<FadeCase> cases = {
        {"from black, n 10, saved 15",
         [] { setSaved(15); },
         [] { fadeInFromBlack(10); },
         0,
         {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {4, 6}, {5, 8}, {6, 9}, {7, 11}, {8, 12}, {9, 14}, {10, 15}},
         11},
        {"from black, n 50, saved 25",
         [] { setSaved(25); },
         [] { fadeInFromBlack(50); },
         100,
         {{0, 0}, {11, 6}, {13, 7}, {50, 25}},
         51},
        {"from black, n 1", [] { setSaved(40); }, [] { fadeInFromBlack(1); }, 3, {{0, 0}, {1, 40}}, 2},
        {"from white, n 50, saved 38",
         [] { setSaved(38); },
         [] { fadeInFromWhite(50); },
         767,
         {{0, 63}, {11, 57}, {13, 56}, {50, 38}},
         51},
        {"from white, n 5, saved 0",
         [] { setSaved(0); },
         [] { fadeInFromWhite(5); },
         0,
         {{0, 63}, {1, 50}, {2, 38}, {3, 25}, {4, 13}, {5, 0}},
         6},
        {"out 99 from 63",
         [] { setLive(63); },
         [] { fadeOut(99); },
         0,
         {{0, 62}, {30, 32}, {60, 2}, {61, 1}},
         62},
        {"out 99 from 10", [] { setLive(10); }, [] { fadeOut(99); }, 0, {{8, 1}, {9, 0}, {61, 0}}, 62},
        {"out 99 on black", [] { setLive(0); }, [] { fadeOut(99); }, 0, {{0, 0}, {61, 0}}, 62},
        {"out 50", [] { setLive(63); }, [] { fadeOut(50); }, 0, {{0, 31}, {1, 15}, {4, 1}}, 5},
        {"out 100 keeps the table", [] { setLive(33); }, [] { fadeOut(100); }, 0, {{0, 33}, {63, 33}}, 64},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine m;
        DacWrites writes(m);
        c.prepare();
        m.run(c.fade);
        // The count is asserted first because the loop below indexes the tables directly, and a
        // missing write would make it read past the end.
        ASSERT_EQ(static_cast<int>(writes.tables.size()), c.writes);
        for (const auto& [index, value] : c.expected) {
            EXPECT_EQ(static_cast<int>(writes.tables[index][c.entryByte]), value) << "after write " << index;
        }
    }
}

TEST(PaletteFades, FromBlackAtHalfStepsWithManyComponents) {
    // One table carrying every value that floating point gets wrong at n = 10.
    TestMachine m;
    DacWrites writes(m);
    const std::vector<std::pair<int, int>> savedAt = {{0, 15}, {1, 25}, {2, 35}, {3, 45}, {4, 55}};
    for (const auto& [index, value] : savedAt) paletteBanks.saved[index] = static_cast<std::uint8_t>(value);
    m.run([] { fadeInFromBlack(10); });
    ASSERT_EQ(writes.tables.size(), 11U);
    // Nine tenths of 15, 25, 35, 45 and 55 are 13.5, 22.5, 31.5, 40.5 and 49.5, so each of them
    // has to round up.
    const std::vector<int> atStepNine = {14, 23, 32, 41, 50};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(static_cast<int>(writes.tables[9][k]), atStepNine[k]) << "byte " << k;
    EXPECT_EQ(static_cast<int>(writes.tables[7][3]), 32);  // 31.5 rounded up
}

struct TransferCase {
    const char* name;
    std::function<void()> operation;
    int reads;
    int writes;
};

// A fade of zero or fewer steps, or to zero percent or less, makes no transfer at all. The pair
// savePalette and fadeOut shows one read, which belongs to savePalette: fadeOut does not read the
// display and needs live filled before it.
TEST(PaletteTransfers, EachOperationMakesItsTransfersOnConsecutiveRetraces) {
    const std::vector<TransferCase> cases = {
        {"paletteInit", [] { paletteInit(); }, 0, 0},
        {"readPalette", [] { readPalette(); }, 1, 0},
        {"writePalette", [] { writePalette(); }, 0, 1},
        {"blackOut", [] { blackOut(); }, 1, 1},
        {"whiteOut", [] { whiteOut(); }, 1, 1},
        {"savePalette", [] { savePalette(); }, 1, 0},
        {"fadeInFromBlack(50)", [] { fadeInFromBlack(50); }, 0, 51},
        {"fadeInFromWhite(5)", [] { fadeInFromWhite(5); }, 0, 6},
        {"savePalette, fadeOut(99)",
         [] {
             savePalette();
             fadeOut(99);
         },
         1,
         62},
        {"fadeInFromBlack(0)", [] { fadeInFromBlack(0); }, 0, 0},
        {"fadeInFromBlack(-1)", [] { fadeInFromBlack(-1); }, 0, 0},
        {"fadeInFromWhite(-3)", [] { fadeInFromWhite(-3); }, 0, 0},
        {"fadeOut(0)", [] { fadeOut(0); }, 0, 0},
        {"fadeOut(-20)", [] { fadeOut(-20); }, 0, 0},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine m;
        m.run([&] {
            delayMs(5);  // start inside a beat, not on one
            c.operation();
        });
        EXPECT_EQ(static_cast<int>(m.events("dac_read").size()), c.reads);
        EXPECT_EQ(static_cast<int>(m.events("dac_write").size()), c.writes);

        std::vector<TestMachine::Event> transfers;
        for (const TestMachine::Event& e : m.allEvents()) {
            if (e.name == "dac_read" || e.name == "dac_write") transfers.push_back(e);
        }
        // Operations without transfers stop here, since front() on an empty vector is undefined.
        if (transfers.empty()) continue;
        // One single run means that no beat was skipped. For savePalette with fadeOut(99) the
        // result has to be {63}, one read and 62 writes; a missed retrace would split it in two.
        EXPECT_EQ(consecutiveBeatRuns(transfers), std::vector<int>{static_cast<int>(transfers.size())});
        EXPECT_EQ(transfers.front().v1, 1) << "the first transfer waits for the next retrace";
        for (const TestMachine::Event& e : transfers) {
            // Beat times and the retrace length are in nanoseconds while event times are in
            // milliseconds. The window includes its start and excludes its end, so a transfer may
            // begin exactly on the beat.
            const double beatStartMs =
                static_cast<double>(beatTime(static_cast<std::uint64_t>(e.v1))) / nanosPerMilli;
            EXPECT_GE(e.t, beatStartMs);
            EXPECT_LT(e.t, beatStartMs + static_cast<double>(retraceLength()) / nanosPerMilli);
        }
    }
}

// blackOut and whiteOut both copy the displayed table into saved before they overwrite it. The
// last step of a fade-in is the whole of saved, so the display gets its old bytes back with no
// rounding loss.
TEST(PaletteBanksTest, BlackOutRemembersWhatTheDisplayShowsAndTheFadesReturnToIt) {
    TestMachine m;
    const DacTable shown = m.dac();
    m.run([] {
        blackOut();
        fadeInFromBlack(10);
    });
    EXPECT_EQ(m.dac(), shown);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), paletteBanks.saved));

    m.run([] { whiteOut(); });
    EXPECT_TRUE(std::all_of(m.dac().begin(), m.dac().end(), [](std::uint8_t v) { return v == 63; }));
    m.run([] { fadeInFromWhite(50); });
    EXPECT_EQ(m.dac(), shown);
    for (int b = 0; b < paletteBytes; ++b) ASSERT_EQ(paletteBanks.complement[b], 63 - shown[b]);
}

// The second savePalette runs while the display shows faded colours. If it wrote to saved as well,
// the last fade-in would end on those instead of the original table.
TEST(PaletteBanksTest, SavePaletteLeavesTheRememberedColoursAlone) {
    TestMachine m;
    const DacTable shown = m.dac();
    m.run([] {
        blackOut();
        fadeInFromBlack(1);
        savePalette();
        fadeOut(99);
        savePalette();  // reads the faded table into live only
        fadeInFromBlack(1);
    });
    EXPECT_EQ(m.dac(), shown);
}

// The second call reads a display that is already black, so saved becomes all zeros and the
// fade-in has nothing to return to. Code that wants its colours back must fade in between two
// blackouts.
TEST(PaletteBanksTest, ASecondBlackOutRemembersBlack) {
    TestMachine m;
    m.run([] {
        blackOut();
        blackOut();
        fadeInFromBlack(50);
    });
    EXPECT_TRUE(std::all_of(m.dac().begin(), m.dac().end(), [](std::uint8_t v) { return v == 0; }));
}

TEST(PaletteBanksTest, ReadsTheTableByteForByteAndFromWhiteRebuildsTheComplementEvenWithoutSteps) {
    TestMachine m;
    // The pattern stays within 0 to 63 and neighbouring bytes differ, so a read that is shifted or
    // swaps components shows up.
    for (int b = 0; b < paletteBytes; ++b) m.machine().video.dac[b] = static_cast<std::uint8_t>((b * 7) % 64);
    m.run([] { readPalette(); });
    for (int b = 0; b < paletteBytes; ++b) ASSERT_EQ(paletteBanks.live[b], (b * 7) % 64) << b;

    setSaved(20);
    // The negative count prevents every write but not the rebuilding of complement: 63 - 20 = 43,
    // checked at the first and last byte of the bank.
    m.run([] { fadeInFromWhite(-1); });
    EXPECT_EQ(paletteBanks.complement[0], 43);
    EXPECT_EQ(paletteBanks.complement[767], 43);
}

}  // namespace
