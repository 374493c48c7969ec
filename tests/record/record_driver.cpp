// A short program for the recording tests: every glyph in many colours, a blinking
// cell, a colour-table fade of one entry and both cursor shapes, then it waits for a
// key and leaves a last page (one for Esc, another for any other key), or ticks on
// until a signal or the time limit stops it.
#include "engine/console.h"
#include "platform/program/start.h"
#include "tests/record/driver_screen.h"

namespace {

void setDacEntry(std::uint8_t index, std::uint8_t level) {
    machine::outPort(0x3C8, index);
    for (int component = 0; component < 3; ++component) machine::outPort(0x3C9, level);
}

}  // namespace

int main(int argc, char** argv) {
    startMachine(argc, argv, {"record_driver", driverTitle});
    startPlatform();
    setTextMode(3);
    drawDriverPage(cellMemory, 0);
    delayMs(700);
    for (int level = 42; level >= 0; level -= 7) {
        setDacEntry(driverFadedEntry, static_cast<std::uint8_t>(level));
        delayMs(20);
    }
    gotoXY(10, 12);
    delayMs(300);
    setCursorShape(0x20, 0x20);
    delayMs(260);
    const std::uint8_t key = readKey();
    if (key == driverEndlessKey) {
        for (std::uint8_t tick = 0;; ++tick) {
            cellMemory[0] = tick;
            delayMs(1000);
        }
    }
    setTextMode(3);
    drawDriverPage(cellMemory, key == 27 ? 1 : 2);
    gotoXY(driverCursorColumn + 1, driverCursorRow + 1);
    delayMs(100);
    terminate(0);
}
