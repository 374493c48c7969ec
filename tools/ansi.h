// ANSI art files (.ans): CP437 bytes with SGR colour codes on an 80-column page,
// ending with 1Ah and a SAUCE record.
#pragma once

#include <string>

#include "tools/picture.h"
#include "tools/sauce.h"

namespace pictools {

// The cells an .ans file writes, read the way ANSI art viewers lay them out: the
// cursor wraps to the next row right after column 80, LF starts a new row, the text
// ends at 1Ah. Throws SourceError naming `file` for a cell past row 25.
Screen readAns(const std::string& data, const std::string& file);

// The picture as an .ans file, its cells written from their rows and columns, then
// 1Ah and `sauce` (with FileSize, type and size fields filled in). Throws SourceError
// for a glyph an .ans cannot carry (codes 9, 10, 13, 26 and 27 control the layout).
std::string writeAns(const Picture& picture, SauceRecord sauce);

}  // namespace pictools
