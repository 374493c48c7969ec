// The engine and the script allocate nothing once start-up is over: a whole headless run
// of the movie, with no observer on the machine, counted from the end of the start-up
// dialogue to the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame.h"
#include "engine/palette.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/reliability/heap_counter.h"

// Built once for each movie, which brings its own copy of the engine and its content.
#if defined(MOVIE_BRASSMOOR)
#include "movies/brassmoor/look.h"
#include "movies/brassmoor/script.h"
#else
#include "movies/quillhaven/look.h"
#include "movies/quillhaven/script.h"
#endif

namespace {

// The answers of the start-up dialogue (effects on with a font, and off), then the
// choices the movie asks for.
#if defined(MOVIE_BRASSMOOR)
const FrameLook& look = brassmoorLook;
void (*const play)() = playBrassmoor;
const auto answers = testing::Values("n 2 1 D G Y S", "y 3 D G Y S");
#else
const FrameLook& look = quillhavenLook;
void (*const play)() = playQuillhaven;
const auto answers = testing::Values("n 3 2 1", "y 1 2");
#endif

// Counting stops before the exit is thrown: the exception itself is not the movie's.
class CountedEnd : public ProgramEnd {
public:
    [[noreturn]] void end(const MachineExit& exit) override {
        stopCountingAllocations();
        throw exit;
    }
};

// Each wait cut short three seconds after the key before, so that every chase and the
// gallery end; the answers and menu choices come when asked.
std::string wholeRun(const std::string& answers) {
    std::string keys = answers;
    const char* keepGoing[] = {" x+3", " Right+3", " Space+3", " Left+3"};
    for (int i = 0; i < 1200; ++i) keys += keepGoing[i % 4];
    return keys;
}

class Allocations : public testing::TestWithParam<std::string> {};

TEST_P(Allocations, NoneFromTheEndOfStartUpToTheExit) {
    CountedEnd countedEnd;
    Machine::Settings settings;
    settings.keys = parseKeyScript(wholeRun(GetParam()));
    settings.timeLimit = 7200 * nanosPerSecond;
    settings.programEnd = &countedEnd;
    HeadlessFrontend frontend;
    Machine machine(frontend, std::move(settings));
    setCurrentMachine(&machine);
    int exitCode = -1;
    try {
        resetEngine();
        runStartup(look);
        startCountingAllocations();
        play();
        runShutdown(look);
    } catch (const MachineExit& exit) {
        exitCode = exit.code;
    }
    setCurrentMachine(nullptr);
    stopCountingAllocations();
    std::string firstRow;
    for (int column = 0; column < 80; ++column)
        firstRow += static_cast<char>(machine.video.cells[2 * column]);
    const std::string closing(reinterpret_cast<const char*>(look.closingLine.chars), look.closingLine.length);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(firstRow.substr(0, closing.size()), closing) << "the run did not reach the movie's end";
    EXPECT_EQ(countedAllocations(), 0);
}

INSTANTIATE_TEST_SUITE_P(EffectsOnAndOff, Allocations, answers);

std::vector<int>* kept = nullptr;

TEST(AllocationCounter, SeesAnAllocationOfTheTest) {
    startCountingAllocations();
    kept = new std::vector<int>(100);
    stopCountingAllocations();
    delete kept;
    EXPECT_GE(countedAllocations(), 1);
}

}  // namespace
