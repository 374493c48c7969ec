// A small program for the pty tests: a machine on the terminal front-end that draws the
// test pattern, logs the keys it reads and ends in the way a key or its scene asks.
//   terminal_driver show    the pattern, then keys: q ends the movie with a closing line,
//                           e ends it as Esc does, f fades to half, c crashes as
//                           TERMINAL_DRIVER_CRASH says (segv, abort, throw, exit, or
//                           hang: stuck without ever waiting again)
//   terminal_driver still   the pattern without its blinking cell held for 10 s (idle)
//   terminal_driver fade    the pattern faded out and in again over 128 beats, then keys
//                           as in show
// TERMINAL_DRIVER_KEYLOG names a file that receives every code read, one a line;
// TERMINAL_DRIVER_COLOURS forces 24bit, 256, 16 colours or the palette.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "platform/frontends.h"
#include "platform/machine.h"
#include "tests/terminal/test_pattern.h"

namespace {

class DriverEnd : public ProgramEnd {
public:
    std::unique_ptr<Frontend> frontend;
    Machine* machine = nullptr;

    [[noreturn]] void end(const MachineExit& exit) override {
        frontend->close(machine->video, exit.code == 0 && exit.signal == 0);
        frontend.reset();
        if (!exit.reason.empty()) std::fprintf(stderr, "terminal_driver: %s\n", exit.reason.c_str());
        if (exit.signal != 0) {
            std::signal(exit.signal, SIG_DFL);
            std::raise(exit.signal);
        }
        std::_Exit(exit.code);
    }
};

TerminalOptions optionsFromEnvironment() {
    TerminalOptions options;
    const char* colours = std::getenv("TERMINAL_DRIVER_COLOURS");
    if (colours == nullptr) return options;
    const std::string forced = colours;
    if (forced == "24bit") options.colours = ColourDepth::truecolour;
    if (forced == "256") options.colours = ColourDepth::palette256;
    if (forced == "16") options.colours = ColourDepth::palette16;
    if (forced == "palette") options.colours = ColourDepth::terminalPalette;
    return options;
}

void crash() {
    const char* how = std::getenv("TERMINAL_DRIVER_CRASH");
    const std::string kind = how != nullptr ? how : "";
    if (kind == "segv") std::raise(SIGSEGV);
    if (kind == "abort") std::abort();
    if (kind == "throw") throw std::runtime_error("a fault the movie did not expect");
    if (kind == "exit") std::exit(4);
    if (kind == "hang") {
        for (;;) pause();
    }
}

void writeClosingLine(Machine& machine) {
    machine.setVideoMode(3);
    const char* line = "The end, as promised.";
    for (int i = 0; line[i] != '\0'; ++i) machine.video.cells[2 * i] = static_cast<std::uint8_t>(line[i]);
    machine.setCursorPosition(1, 0);
}

void fadeSteps(Machine& machine) {
    const auto original = machine.video.dac;
    for (int step = 0; step < 128; ++step) {
        const int level = step < 64 ? 63 - step : step - 64;
        for (std::size_t i = 0; i < original.size(); ++i) {
            machine.video.dac[i] = static_cast<std::uint8_t>(original[i] * level / 63);
        }
        machine.delay(14);
    }
}

}  // namespace

int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape): an escape fails the test
    const std::string scene = argc > 1 ? argv[1] : "show";
    DriverEnd end;
    try {
        end.frontend = openTerminal(optionsFromEnvironment());
    } catch (const FrontendError& error) {
        std::fprintf(stderr, "terminal_driver: %s\n", error.what());
        return 2;
    }
    Machine::Settings settings;
    settings.programEnd = &end;
    Machine machine(*end.frontend, settings);
    end.machine = &machine;
    drawTestPattern(machine.video);
    machine.setCursorType(0x20, 0x20);

    if (scene == "still") {
        machine.video.cells[2 * (blinkRow * VideoAdapter::columns + blinkColumn) + 1] &= 0x7F;
        machine.delay(10000);
        machine.exitProcess(0);
    }
    if (scene == "fade") {
        machine.delay(100);
        fadeSteps(machine);
    }
    machine.setCursorType(6, 7);
    machine.setCursorPosition(12, 40);
    std::FILE* log = nullptr;
    if (const char* path = std::getenv("TERMINAL_DRIVER_KEYLOG")) log = std::fopen(path, "w");
    for (;;) {
        const std::uint8_t code = machine.readKey();
        if (log != nullptr) {
            std::fprintf(log, "%d\n", code);
            std::fflush(log);
        }
        switch (code) {
            case 'q': writeClosingLine(machine); machine.exitProcess(0);
            case 'e':
            case 27: machine.setVideoMode(3); machine.exitProcess(0);
            case 'f': fadeToHalf(machine.video); break;
            case 'c': crash(); break;
            default: break;
        }
    }
}
