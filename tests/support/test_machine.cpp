// The headless test machine.
#include "tests/support/test_machine.h"

#include "engine/state.h"

namespace {

Machine::Settings settingsFor(std::string_view keys, std::optional<double> limitSeconds) {
    Machine::Settings settings;
    settings.keys = parseKeyScript(keys);
    if (limitSeconds) settings.timeLimit = static_cast<Nanos>(*limitSeconds * nanosPerSecond);
    return settings;
}

}  // namespace

TestMachine::TestMachine(std::string_view keys, std::optional<double> limitSeconds)
    : machine_(frontend_, settingsFor(keys, limitSeconds)) {
    machine_.addObserver(observer_);
    setCurrentMachine(&machine_);
    resetEngine();
}

TestMachine::~TestMachine() { setCurrentMachine(nullptr); }

int TestMachine::run(const std::function<void()>& body) {
    try {
        body();
        return -1;
    } catch (const MachineExit& exit) {
        exit_ = exit;
        return exit.code;
    }
}

void TestMachine::Recorder::onEvent(Nanos time, const MachineEvent& event) {
    events.push_back({static_cast<double>(time) / nanosPerMilli, event.name, event.value1, event.value2});
}

std::vector<TestMachine::Event> TestMachine::events(std::string_view name) const {
    std::vector<Event> found;
    for (const Event& event : observer_.events) {
        if (event.name == name) found.push_back(event);
    }
    return found;
}

std::pair<std::uint8_t, std::uint8_t> TestMachine::cell(int row, int column) const {
    const int at = 2 * ((row - 1) * 80 + (column - 1));
    return {machine_.video.cells[at], machine_.video.cells[at + 1]};
}

std::string TestMachine::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += static_cast<char>(cell(row, column).first);
    return text;
}
