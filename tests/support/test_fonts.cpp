// Stand-in custom fonts for tests that run the engine without a movie: blank tables
// told apart by their first byte (and so by the trace's crc32). Weak, so that a test
// linking a movie gets the movie's own fonts.
#include "engine/frame.h"

extern const std::uint8_t oscarFont[fontBytes] __attribute__((weak)) = {1};
extern const std::uint8_t hardcoreFont[fontBytes] __attribute__((weak)) = {2};
