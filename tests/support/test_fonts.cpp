// The custom fonts that the engine's frame loads, for tests that do not link a movie:
// blank tables told apart by their first byte (and so by the trace's crc32).
#include "engine/frame.h"

const std::uint8_t oscarFont[4096] = {1};
const std::uint8_t hardcoreFont[4096] = {2};
