// The recorder on the test machine: a replay of its output events ends on the adapter's
// page, colours through the colour table and blink phase included, and a still page
// records nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/console.h"
#include "platform/record/asciicast.h"
#include "tests/record/cast_file.h"
#include "tests/record/page_differences.h"
#include "tests/support/run_program.h"
#include "tests/support/test_machine.h"
#include "tests/terminal/test_pattern.h"

namespace {

class Recorder : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }

    // Runs `body` on a test machine with a recording; the recording read back.
    Cast record(const std::function<void(VideoAdapter&)>& body) {
        AsciicastRecorder recorder(path_, {"test", std::nullopt});
        machine_.machine().addObserver(recorder);
        EXPECT_EQ(machine_.run([&] {
            body(machine_.machine().video);
            terminate(0);
        }),
                  0);
        recorder.finish();
        return parseCast(readFile(path_));
    }

    const std::string path_ =
        (std::filesystem::temp_directory_path() / ("recorder-" + std::to_string(getpid()) + ".cast"))
            .string();
    TestMachine machine_{"", 60};
};

// The test pattern held still (no blinking cell, no cursor), then one cell changed after
// `ms` and shown for a tenth.
std::function<void(VideoAdapter&)> stillPageChangedAfter(std::uint16_t ms) {
    return [ms](VideoAdapter& video) {
        drawTestPattern(video);
        video.cells[2 * (blinkRow * 80 + blinkColumn) + 1] = 0x4E;  // no blinking cell
        setCursorShape(0x20, 0x20);
        delayMs(ms);
        video.cells[0] = 'Q';
        delayMs(100);
    };
}

TEST_F(Recorder, AReplayEndsOnThePageTheProgramLeftWithItsColoursBlinkAndCursor) {
    const Cast cast = record([](VideoAdapter& video) {
        drawTestPattern(video);
        delayMs(400);
        fadeToHalf(video);
        setCursorShape(0, 15);
        gotoXY(33, 7);
        delayMs(300);
        // Written after the last beat: only the page at the exit shows it.
        video.cells[2 * (3 * 80 + 5)] = 'Z';
    });
    VTermModel terminal(25, 80);
    replay(cast, terminal);
    const VideoAdapter& video = machine_.machine().video;
    EXPECT_EQ(pageDifferences(terminal, video, beatAt(machine_.machine().now())), "");
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursorRow(), 6);
    EXPECT_EQ(terminal.cursorColumn(), 32);
    EXPECT_EQ(terminal.scrolledLines(), 0);
}

// Beat times in whole nanoseconds print rounded to the microsecond: beat 3 is at
// 42,804,555 ns, so 0.042805 s (cut off, it would read 0.042804).
TEST_F(Recorder, EventTimesRoundToTheMicrosecond) {
    record(stillPageChangedAfter(30));
    ASSERT_EQ(beatTime(3), 42'804'555);
    EXPECT_NE(readFile(path_).find("\n[0.042805,\"o\","), std::string::npos) << readFile(path_);
}

TEST_F(Recorder, AStillPageRecordsNothingUntilSomethingChanges) {
    const Cast cast = record(stillPageChangedAfter(3000));
    ASSERT_EQ(cast.events.size(), 2u);
    EXPECT_EQ(cast.events[0].time, 0);
    // A player starts from whatever its terminal held: the first event resets the pen,
    // clears, homes and, for this page, hides the cursor.
    EXPECT_EQ(cast.events[0].data.rfind("\x1b[0m\x1b[2J\x1b[H", 0), 0u);
    EXPECT_NE(cast.events[0].data.find("\x1b[?25l"), std::string::npos);
    EXPECT_NEAR(cast.events[1].time, toSeconds(beatTime(beatAt(3 * nanosPerSecond) + 1)), 1e-6);
    EXPECT_EQ(cast.events[1].data.find("\x1b[2J"), std::string::npos);
}

}  // namespace
