// The art source format (.art): a header, a colour legend, a glyph grid and a colour
// grid, read into a Picture and written back from one.
#pragma once

#include <string>

#include "tools/picture.h"

namespace pictools {

// Reads the text of an art source; `file` names it in messages. Throws SourceError for
// the first thing that makes the source unusable.
Picture readArt(const std::string& text, const std::string& file);
Picture loadArt(const std::string& path);

// The source text of a picture, with a legend of generated keys; `comment` goes on the
// first line.
std::string writeArt(const Picture& picture, const std::string& comment);

}  // namespace pictools
