// Compiling art sources against the catalogue.
#include "tools/compile.h"

#include <filesystem>
#include <set>

#include "tools/artsource.h"
#include "tools/crunch.h"

namespace pictools {
namespace {

// Checks a picture against its catalogue row and, when nothing is wrong, encodes it at the exact
// length. compilePicture loads the source and passes it to catalogueProblems, which gathers
// messages on the file name, length, target, rows drawn and encoded size, so an artist sees them
// together. Only an empty list lets the encoding go on to padding; otherwise the messages are
// joined into one SourceError.
std::string span(int first, int last) { return std::to_string(first) + ".." + std::to_string(last); }

void checkRows(const Picture& picture,
               const CatalogueRow& entry,
               const std::string& file,
               std::vector<std::string>& problems) {
    // Holds the numbers of the rows drawn, so the second loop can find the gaps. With catalogue
    // rows 5..7 and a picture drawing 5 and 8, row 8 is reported first, at its own line, then 6
    // and 7, which have no line to point to.
    std::set<int> drawn;
    for (const PictureRow& row : picture.rows) {
        drawn.insert(row.row);
        if (row.row < entry.firstRow || row.row > entry.lastRow) {
            problems.push_back(where(file, row.line) + "row " + std::to_string(row.row) +
                               " is drawn, outside the catalogue's rows " +
                               span(entry.firstRow, entry.lastRow));
        }
    }
    for (int row = entry.firstRow; row <= entry.lastRow; ++row) {
        if (drawn.count(row) == 0) {
            problems.push_back(where(file, 0) + "row " + std::to_string(row) +
                               " is not drawn; the catalogue's rows are " +
                               span(entry.firstRow, entry.lastRow) + " and each needs at least one cell");
        }
    }
}

}  // namespace

std::vector<std::string> catalogueProblems(const Picture& picture,
                                           const Catalogue& catalogue,
                                           const std::string& file) {
    std::vector<std::string> problems;
    const std::string stem = std::filesystem::path(file).stem().string();
    if (stem != picture.id)
        problems.push_back(where(file, 0) + "holds picture " + picture.id + ", not " + stem);
    const CatalogueRow* entry = findPicture(catalogue, picture.id);
    // The checks below compare against the entry, so an unknown ID has to end here.
    if (entry == nullptr) {
        problems.push_back(where(file, 0) + "bad picture ID: " + picture.id + " is not in " + catalogue.file);
        return problems;
    }
    if (picture.length != entry->length) {
        problems.push_back(where(file, 0) + "length " + std::to_string(picture.length) +
                           " does not match the catalogue's " + std::to_string(entry->length));
    }
    if (picture.targetRow != entry->targetRow || picture.targetColumn != entry->targetColumn) {
        problems.push_back(where(file, 0) + "wrong target: row " + std::to_string(picture.targetRow) +
                           ", column " + std::to_string(picture.targetColumn) + "; the catalogue says row " +
                           std::to_string(entry->targetRow) + ", column " +
                           std::to_string(entry->targetColumn));
    }
    checkRows(picture, *entry, file, problems);
    const std::size_t best = crunch(picture).bytes.size();
    // The window comes from the catalogue's length, not the one the picture states. A length of
    // 101 allows 91..101, as (909 + 9) / 10 rounds 90.9 up. Above the window no padding can help,
    // since padding only adds bytes.
    const SizeWindow window = sizeWindow(static_cast<std::size_t>(entry->length));
    if (best < window.low || best > window.high) {
        problems.push_back(where(file, 0) + (best > window.high ? "too long" : "too short") +
                           ": the best encoding is " + std::to_string(best) +
                           " bytes, the allowed window is [" + std::to_string(window.low) + ", " +
                           std::to_string(window.high) + "]");
    }
    return problems;
}

CompiledPicture compilePicture(const std::string& path, const Catalogue& catalogue) {
    Picture picture = loadArt(path);
    const std::vector<std::string> problems = catalogueProblems(picture, catalogue, path);
    if (!problems.empty()) {
        std::string message;
        for (const std::string& problem : problems) message += (message.empty() ? "" : "\n") + problem;
        throw SourceError(message);
    }
    // With no problems left, the picture's length equals the catalogue's and the encoding fits in
    // it; padToLength throws if it is longer. This must come before the move below, since crunch
    // still reads the picture.
    std::vector<std::uint8_t> bytes = padToLength(crunch(picture), static_cast<std::size_t>(picture.length));
    return {std::move(picture), std::move(bytes)};
}

}  // namespace pictools
