// --export-pictures: every picture of the movie as it appears in it, in the formats art
// archives take (.ans with its SAUCE record, .bin, .png), with an index page.
#pragma once

#include <cstdint>
#include <string>

#include "platform/program/start.h"

struct PictureExport {
    std::string folder;
    const std::uint8_t* font = nullptr;  // the .png's font: none for the ROM font
    bool force = false;                  // write into a folder that has files already
};

// Throws UsageError for a folder that is not empty (without `force`) and OutputError for
// one that cannot be written.
void exportPictures(const ProgramInfo& program, const PictureExport& request);
