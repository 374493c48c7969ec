// A program's start: brings the machine up as the command line asks (a terminal, a
// window or headless) and serves engine/machine.h from it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/machine.h"

// A picture of the movie as --export-pictures writes it: its name, what it shows, and
// the page it leaves drawn on blanks in attribute 7, as the movie draws it.
struct ExportedPicture {
    const char* id;
    const char* role;
    std::array<std::uint8_t, screenBytes> page;
};

struct ProgramInfo {
    const char* name;   // the program's file name: "brassmoor"
    const char* title;  // the movie's title, for recordings
    // For --export-pictures: the movie's pictures (drawn only when asked for), who made
    // them and when (as their SAUCE records say), and its fonts.
    std::vector<ExportedPicture> (*pictures)() = nullptr;
    const char* author = "";
    const char* group = "";
    const char* date = "";  // CCYYMMDD
    const std::uint8_t* oscarFont = nullptr;
    const std::uint8_t* hardcoreFont = nullptr;
    // The key script of --list-scenes: the start-up questions answered as offered first,
    // the interactive scenes answered, the chase and the gallery ended after a while.
    const char* defaultAnswers = "";
};

// Ends the process itself for --help, --version (the project's version) and usage errors.
void startMachine(int argc, char** argv, const ProgramInfo& program);

// Plays the movie from its top, and again from its top whenever the viewer seeks back.
[[noreturn]] void playMovie(void (*movie)());
