// Stand-in custom fonts for tests that run the engine without a movie: blank tables
// told apart by their first byte (and so by the trace's crc32). Weak, so that a test
// linking a movie gets the movie's own fonts.
#include "engine/frame.h"

__attribute__((weak)) const std::uint8_t oscarFont[4096] = {1};
__attribute__((weak)) const std::uint8_t hardcoreFont[4096] = {2};
