// The generated C++ form of a compiled font table.
#pragma once

#include <string>
#include <vector>

#include "tools/fontc_source.h"

// `const std::uint8_t <name>[4096]`, one line of 16 bytes a glyph, defined against the
// engine's declaration in engine/frame.h; `sources` are named in its header comment.
std::string fontTableCpp(const std::string& name,
                         const FontTable& table,
                         const std::vector<std::string>& sources);
