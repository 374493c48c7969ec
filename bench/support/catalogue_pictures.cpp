// Compiling the movies' art sources for the benchmarks, straight from the source tree.
#include "bench/support/catalogue_pictures.h"

#include <filesystem>
#include <stdexcept>

#include "engine/pictures.h"
#include "tools/compile.h"

namespace fs = std::filesystem;

namespace {

fs::path artFolder(const std::string& movie) {
    return fs::path(MOVIES_SOURCE_DIR) / "movies" / movie / "art";
}

// Turns one art source into the stream and the figures the benchmarks need. The braces below fill
// BenchPicture by position, so they must follow its field order; the cell count is the sum of the
// row lengths.
BenchPicture compiled(const fs::path& source, const pictools::Catalogue& catalogue) {
    pictools::CompiledPicture picture = pictools::compilePicture(source.string(), catalogue);
    int cells = 0;
    for (const pictools::PictureRow& row : picture.picture.rows) cells += static_cast<int>(row.cells.size());
    return {picture.picture.id,
            std::move(picture.bytes),
            screenOffset(picture.picture.targetRow, picture.picture.targetColumn),
            cells};
}

}  // namespace

std::vector<BenchPicture> moviePictures(const std::string& movie, std::vector<std::string>* missing) {
    const fs::path art = artFolder(movie);
    const pictools::Catalogue catalogue = pictools::loadCatalogue((art / "catalogue.tsv").string());
    std::vector<BenchPicture> pictures;
    for (const pictools::CatalogueRow& row : catalogue.rows) {
        const fs::path source = art / (row.id + ".art");
        if (fs::exists(source)) {
            // Only rows with a source are compiled, so the result may be shorter than the
            // catalogue.
            pictures.push_back(compiled(source, catalogue));
        } else if (missing != nullptr) {
            missing->push_back(row.id);
        }
    }
    return pictures;
}

BenchPicture benchPicture(const std::string& id) {
    // Only the prefix is tested: "M1-07" goes to brassmoor, and any other ID is looked up in
    // quillhaven.
    const std::string movie = id.rfind("M1-", 0) == 0 ? "brassmoor" : "quillhaven";
    const fs::path art = artFolder(movie);
    const fs::path source = art / (id + ".art");
    // Checked before the catalogue is loaded, so an unknown ID fails with the path it was looked
    // for under.
    if (!fs::exists(source)) throw std::runtime_error("no art source " + source.string());
    return compiled(source, pictools::loadCatalogue((art / "catalogue.tsv").string()));
}

VideoAdapter adapterShowing(const std::string& id) {
    VideoAdapter video;
    // Compiled before cellMemory is changed, so an exception for a missing source leaves the
    // pointer as it was.
    const BenchPicture picture = benchPicture(id);
    // uncrunch draws through the global cellMemory, so it is pointed at this adapter's cells for
    // one call and then put back; otherwise it would keep pointing into a local object.
    std::uint8_t* const previous = cellMemory;
    cellMemory = video.cells.data();
    uncrunch(picture.bytes.data(), picture.target, static_cast<std::uint16_t>(picture.bytes.size()));
    cellMemory = previous;
    return video;
}
