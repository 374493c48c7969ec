// What the image tests ask of a live run of movie one and read back afterwards: PNG
// snapshots every half second, the trace, and the longest stretch the screen stood still.
#pragma once

#include <string>
#include <vector>

#include "platform/raster.h"

// The arguments that write the trace and snapshots s0.png, s1.png, ... into `dir`, one
// every half second from 4 s.
std::vector<std::string> momentArguments(const std::string& dir);

struct StillStretch {
    RgbImage picture;
    double start = 0;  // seconds of movie time
    int snapshots = 0;
};

// The longest run of equal snapshots the run took (those after its end were never taken).
StillStretch longestStillStretch(const std::string& dir);

// Whether the trace in `dir` has the movie loading a font of its own.
bool fontLoaded(const std::string& dir);
