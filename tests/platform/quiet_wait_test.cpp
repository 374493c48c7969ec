// A screen on a still page: how often it sleeps, and when the movie hears the keys typed
// while it sleeps. The screen here runs on a clock that moves only when it sleeps, so a
// sleep is counted exactly and keys come at exact movie times.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/console.h"
#include "engine/pacing.h"
#include "engine/state.h"
#include "platform/machine.h"
#include "platform/player/player.h"

namespace {

constexpr Nanos ms = nanosPerMilli;

class SimulatedScreen final : public Frontend {
public:
    struct Typed {
        Nanos at;
        PcKey key;
    };

    SimulatedScreen() { clock_.pause(); }  // the clock moves only as the screen sleeps

    std::vector<Typed> typing;      // keys to come, in time order
    std::vector<Nanos> sleptUntil;  // every wait that let time pass: where it ended
    bool wakesOnKeys = true, owes = false;

    void present(const VideoAdapter& /*video*/, std::uint64_t /*frame*/) override {}
    void waitUntil(Nanos deadline, KeySink& keys) override {
        if (clock_.now() >= deadline) return;
        while (next_ < typing.size() && typing[next_].at <= deadline) {
            const Typed& typed = typing[next_++];
            clock_.setNow(std::max(typed.at, clock_.now()));
            keys.type(typed.key);
            if (wakesOnKeys && keys.interrupted()) {
                sleptUntil.push_back(clock_.now());
                return;
            }
        }
        clock_.setNow(deadline);
        sleptUntil.push_back(deadline);
    }
    bool realTime() const override { return true; }
    RealClock* movieClock() override { return &clock_; }
    bool wakesForKeys() const override { return wakesOnKeys; }
    bool owesFrame() const override { return owes; }

private:
    RealClock clock_;
    std::size_t next_ = 0;
};

struct EventLog : MachineObserver {
    struct Event {
        Nanos time;
        std::string name;
        std::int64_t value1, value2;
    };
    std::vector<Event> events;
    void onEvent(Nanos time, const MachineEvent& event) override {
        events.push_back({time, event.name, event.value1, event.value2});
    }
    std::vector<Event> named(const std::string& name) const {
        std::vector<Event> found;
        for (const Event& event : events) {
            if (event.name == name) found.push_back(event);
        }
        return found;
    }
};

// The engine on a machine shown by the simulated screen, with its player.
class QuietPage : public ::testing::Test {
protected:
    QuietPage() : machine_(screen, {}), player_(machine_, screen, 1) {
        machine_.addObserver(log);
        machine_.setPlayer(&player_);
        setCurrentMachine(&machine_);
        resetEngine();
        machine_.video.cells[0] = 'A';
        machine_.video.cells[1] = 0x07;
        machine_.video.cursorStart = 0x20;  // hidden, as the movies keep it
    }
    ~QuietPage() override { setCurrentMachine(nullptr); }

    void blinkACell() { machine_.video.cells[1] = 0x87; }
    Machine& machine() { return machine_; }

    SimulatedScreen screen;
    EventLog log;

private:
    Machine machine_;
    Player player_;
};

TEST_F(QuietPage, AStillWaitSleepsOnceThePageIsShown) {
    delayMs(5);  // the page drawn between two beats
    screen.sleptUntil.clear();
    waitTenths(100);
    EXPECT_EQ(machine().now(), 10'005 * ms);
    EXPECT_EQ(log.named("delay").size(), 101U);  // the movie still polls every tenth
    // The next beat shows the page; then one sleep to the wait's end.
    ASSERT_EQ(screen.sleptUntil.size(), 2U);
    EXPECT_EQ(screen.sleptUntil[0], beatTime(1));
    EXPECT_EQ(screen.sleptUntil[1], 10'005 * ms);
}

// Where a sleep cannot end early for a key, or the screen lacks a frame, it wakes at
// every stop of the movie as before; a blinking cell wakes it at every blink edge.
TEST_F(QuietPage, ScreensThatCannotSleepThroughWakeAtTheirStops) {
    screen.wakesOnKeys = false;
    waitTenths(10);
    EXPECT_GE(screen.sleptUntil.size(), 20U);

    screen.sleptUntil.clear();
    screen.wakesOnKeys = true;
    screen.owes = true;
    waitTenths(10);
    EXPECT_GE(screen.sleptUntil.size(), 20U);

    screen.sleptUntil.clear();
    screen.owes = false;
    blinkACell();
    const Nanos start = machine().now();
    waitTenths(50);
    ASSERT_GE(screen.sleptUntil.size(), 10U);
    for (std::size_t i = 1; i + 1 < screen.sleptUntil.size(); ++i) {
        const std::uint64_t beat = beatAt(screen.sleptUntil[i]);
        EXPECT_EQ(screen.sleptUntil[i], beatTime(beat));
        EXPECT_EQ(beat % VideoAdapter::blinkHalfPeriodBeats, 0U) << "sleep " << i;
    }
    EXPECT_EQ(screen.sleptUntil.back(), start + 5000 * ms);
}

// A key typed during the sleep is heard at the first tenth's end after it came, as a
// poll every tenth would have heard it.
TEST_F(QuietPage, AKeyTypedInTheSleepEndsTheWaitAtTheNextTenth) {
    const struct {
        Nanos typed, ends;
    } cases[] = {{3050 * ms, 3100 * ms},
                 {3100 * ms, 3100 * ms},
                 {4950 * ms, 5000 * ms},
                 {15 * ms, 100 * ms},
                 {5 * ms, 100 * ms}};
    for (const auto& c : cases) {
        const Nanos start = machine().now();
        screen.typing.push_back({start + c.typed, {'k', 0x25}});
        lastKey = 0;
        waitTenths(50);
        EXPECT_EQ(machine().now() - start, c.ends) << "typed at " << c.typed / ms << " ms";
        EXPECT_EQ(lastKey, 'k');
    }
}

TEST_F(QuietPage, AWaitForAKeySleepsUntilItComes) {
    screen.typing.push_back({2500 * ms, {'y', 0x15}});
    EXPECT_EQ(readKey(), 'y');
    EXPECT_EQ(machine().now(), beatTime(beatAt(2500 * ms) + 1));  // the first beat after it came
    EXPECT_LE(screen.sleptUntil.size(), 3U);
}

// A player key in the sleep acts where it was typed, not where the movie's clock stood
// when the sleep began.
TEST_F(QuietPage, ASeekTypedInTheSleepStartsFromWhereItWasTyped) {
    screen.typing.push_back({2000 * ms, {'F' - 64, 0x21}});  // Ctrl+F: ten seconds on
    waitTenths(0);
    const std::vector<EventLog::Event> seeks = log.named("seek");
    ASSERT_EQ(seeks.size(), 1U);
    EXPECT_GE(seeks[0].value1, 2000);
    EXPECT_LT(seeks[0].value1, 2100);
    EXPECT_EQ(seeks[0].value2, seeks[0].value1 + 10'000);
}

}  // namespace
