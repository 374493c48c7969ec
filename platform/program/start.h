// A program's start: brings the machine up as the command line asks (a terminal, a
// window or headless) and serves engine/machine.h from it.
#pragma once

struct ProgramInfo {
    const char* name;   // the program's file name: "brassmoor"
    const char* title;  // the movie's title, for recordings
};

// Ends the process itself for --help, --version (the project's version) and usage errors.
void startMachine(int argc, char** argv, const ProgramInfo& program);
