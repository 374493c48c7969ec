// The catalogue pictures of both movies for the benchmarks, compiled from their art
// sources at run time by the same picture tools the build uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/adapter.h"

struct BenchPicture {
    std::string id;                   // "M1-07"
    std::vector<std::uint8_t> bytes;  // the crunched stream, exactly the catalogue length
    std::uint16_t target;             // byte offset of its first cell in the page
    int cells;                        // cells the picture draws
};

// The pictures of `movie` in catalogue order; rows without a source are left out and
// named in `missing`.
std::vector<BenchPicture> moviePictures(const std::string& movie,
                                        std::vector<std::string>* missing = nullptr);

// One picture by ID ("M1-07"); throws std::runtime_error when it has no source.
BenchPicture benchPicture(const std::string& id);
// A mode-3 adapter showing picture `id` on an otherwise blank page.
VideoAdapter adapterShowing(const std::string& id);
