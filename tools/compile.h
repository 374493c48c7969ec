// Compiling one art source against its movie's catalogue: every refusal the artists
// can meet, then the encoding at the catalogue's exact length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/catalogue.h"
#include "tools/picture.h"

namespace pictools {

// Everything wrong with a picture read from `file` (named <ID>.art) against the
// catalogue, one message a problem, each naming the file and where it can the line.
std::vector<std::string> catalogueProblems(const Picture& picture,
                                           const Catalogue& catalogue,
                                           const std::string& file);

struct CompiledPicture {
    Picture picture;
    std::vector<std::uint8_t> bytes;  // exactly the catalogue length
};

// Throws SourceError with all the problems of the source, one a line.
CompiledPicture compilePicture(const std::string& path, const Catalogue& catalogue);

}  // namespace pictools
