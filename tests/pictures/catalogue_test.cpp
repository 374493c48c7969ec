// Every picture of both movies against its catalogue row: a source for each row, the
// compiled bytes decoding back to exactly the source's cells, the stream's own rules
// (no codes 27..31, no cut run, nothing past the last cell) and the places the scenes
// need: the map panel, the gallery logos above the key-help bars, the bars themselves;
// and no picture draws the glyphs the movie's fonts turn into its emblem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/pictures.h"
#include "tests/pictures/decode_check.h"
#include "tools/artsource.h"
#include "tools/compile.h"

using namespace pictools;
namespace fs = std::filesystem;

namespace {

fs::path sourceDir() { return fs::path(MOVIES_SOURCE_DIR); }

struct MoviePictures {
    Catalogue catalogue;
    std::map<std::string, CompiledPicture> compiled;  // the rows whose source compiles
    std::vector<std::string>
        problems;  // rows without a source, sources that do not compile or are not listed
};

// Each movie is compiled once for all the tests.
const MoviePictures& moviePictures(const std::string& movie) {
    static std::map<std::string, MoviePictures> movies;
    if (const auto done = movies.find(movie); done != movies.end()) return done->second;
    const fs::path art = sourceDir() / "movies" / movie / "art";
    MoviePictures pictures{loadCatalogue((art / "catalogue.tsv").string()), {}, {}};
    for (const CatalogueRow& row : pictures.catalogue.rows) {
        const fs::path file = art / (row.id + ".art");
        if (!fs::exists(file)) {
            pictures.problems.push_back(row.id + " (" + row.role + ") has no source " + file.string());
            continue;
        }
        try {
            pictures.compiled.emplace(row.id, compilePicture(file.string(), pictures.catalogue));
        } catch (const SourceError& error) {
            pictures.problems.push_back(error.what());
        }
    }
    for (const auto& entry : fs::directory_iterator(art)) {
        if (entry.path().extension() == ".art" &&
            findPicture(pictures.catalogue, entry.path().stem().string()) == nullptr) {
            pictures.problems.push_back(entry.path().string() + " is not in the catalogue");
        }
    }
    return movies.emplace(movie, std::move(pictures)).first->second;
}

// What a stream does, followed code by code the way the decoder reads it.
struct StreamWalk {
    std::set<int> rowsDrawn;
    bool forbiddenCode = false;
    bool cutRun = false;
    bool pastLastCell = false;
};

StreamWalk walk(const std::vector<std::uint8_t>& bytes, int target) {
    StreamWalk facts;
    long origin = target, at = target;
    const auto cells = [&](long count) {
        for (; count > 0; --count, at += 2) {
            if (at >= screenBytes)
                facts.pastLastCell = true;
            else
                facts.rowsDrawn.insert(static_cast<int>(at / 160) + 1);
        }
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t code = bytes[i];
        if (code == 24) {
            origin += 160;
            at = origin;
        } else if (code == 25 || code == 26) {
            const std::size_t arguments = code == 25 ? 1 : 2;
            if (i + arguments >= bytes.size()) {
                facts.cutRun = true;
                break;
            }
            cells(bytes[i + 1] + 1);
            i += arguments;
        } else if (code >= 27 && code <= 31) {
            facts.forbiddenCode = true;
        } else if (code >= 32) {
            cells(1);
        }
    }
    return facts;
}

void expectStreamRules(const CompiledPicture& compiled, const CatalogueRow& row) {
    const std::string& id = row.id;
    EXPECT_EQ(compiled.bytes.size(), static_cast<std::size_t>(row.length)) << id;
    const StreamWalk facts = walk(compiled.bytes, screenOffset(row.targetRow, row.targetColumn));
    EXPECT_FALSE(facts.forbiddenCode) << id << " uses a code 27..31";
    EXPECT_FALSE(facts.cutRun) << id << " ends in a cut run";
    EXPECT_FALSE(facts.pastLastCell) << id << " writes past the last cell";
    std::set<int> expected;
    for (int r = row.firstRow; r <= row.lastRow; ++r) expected.insert(r);
    EXPECT_EQ(facts.rowsDrawn, expected)
        << id << " draws other rows than " << row.firstRow << ".." << row.lastRow;
}

// The smallest box holding every cell of a picture: rows and columns, 1-based.
struct Box {
    int top = 99, bottom = 0, left = 99, right = 0;
};
Box boxOf(const Picture& picture) {
    Box box;
    for (const PictureRow& row : picture.rows) {
        box.top = std::min(box.top, row.row);
        box.bottom = std::max(box.bottom, row.row);
        box.left = std::min(box.left, picture.targetColumn);
        box.right = std::max(box.right, picture.targetColumn + static_cast<int>(row.cells.size()) - 1);
    }
    return box;
}

void expectInside(const MoviePictures& pictures, const std::string& id, Box limit) {
    const auto compiled = pictures.compiled.find(id);
    if (compiled == pictures.compiled.end()) return;  // reported by the movie's own test
    const Box box = boxOf(compiled->second.picture);
    EXPECT_TRUE(box.top >= limit.top && box.bottom <= limit.bottom && box.left >= limit.left &&
                box.right <= limit.right)
        << id << " covers rows " << box.top << ".." << box.bottom << ", columns " << box.left << ".."
        << box.right << "; it must stay within rows " << limit.top << ".." << limit.bottom << ", columns "
        << limit.left << ".." << limit.right;
}

// The ticker bar is drawn over row 24 of the key-help bar, so the bar must own the row.
void expectBanner(const MoviePictures& pictures, const std::string& id, int firstRow) {
    expectInside(pictures, id, {firstRow, 25, 1, 80});
    const auto compiled = pictures.compiled.find(id);
    if (compiled == pictures.compiled.end()) return;
    const Picture& picture = compiled->second.picture;
    bool coversRow24 = false;
    for (const PictureRow& row : picture.rows) {
        coversRow24 = coversRow24 || (row.row == 24 && picture.targetColumn == 1 && row.cells.size() == 80);
    }
    EXPECT_TRUE(coversRow24) << id << " must write all 80 columns of row 24";
}

void checkMovie(const std::string& movie) {
    const MoviePictures& pictures = moviePictures(movie);
    for (const std::string& problem : pictures.problems) ADD_FAILURE() << problem;
    for (const CatalogueRow& row : pictures.catalogue.rows) {
        const auto compiled = pictures.compiled.find(row.id);
        if (compiled == pictures.compiled.end()) continue;
        expectStreamRules(compiled->second, row);
        EXPECT_EQ(drawingDifference(compiled->second.bytes, compiled->second.picture), std::nullopt)
            << row.id << " does not decode to its source";
    }
}

TEST(MoviePictures, BrassmoorCompilesAndDecodesToItsSources) { checkMovie("brassmoor"); }
TEST(MoviePictures, QuillhavenCompilesAndDecodesToItsSources) { checkMovie("quillhaven"); }

TEST(MoviePictures, ScenePlacesAreKept) {
    const MoviePictures& brassmoor = moviePictures("brassmoor");
    expectInside(brassmoor, "M1-15", {3, 18, 51, 70});
    for (const char* logo : {"M1-21", "M1-22", "M1-23"}) expectInside(brassmoor, logo, {1, 21, 1, 80});
    expectBanner(brassmoor, "M1-20", 22);

    const MoviePictures& quillhaven = moviePictures("quillhaven");
    for (const char* logo : {"M2-21", "M2-22", "M2-23", "M2-24", "M2-25", "M2-26"})
        expectInside(quillhaven, logo, {1, 22, 1, 80});
    expectBanner(quillhaven, "M2-20", 23);
}

// The codes a movie's own font files draw: its emblem, laid over the shared faces.
std::set<int> emblemCodes(const std::string& movie) {
    std::set<int> codes;
    for (const auto& entry : fs::directory_iterator(sourceDir() / "movies" / movie / "fonts")) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("glyph ", 0) == 0) codes.insert(std::stoi(line.substr(6)));
        }
    }
    return codes;
}

// With a custom font those codes show pieces of the emblem, so a picture that used them as
// arrows or triangles would draw the pieces instead.
TEST(MoviePictures, NoPictureDrawsTheEmblemGlyphs) {
    for (const std::string movie : {"brassmoor", "quillhaven"}) {
        const std::set<int> emblem = emblemCodes(movie);
        ASSERT_FALSE(emblem.empty()) << movie << " has no emblem glyphs";
        for (const auto& [id, compiled] : moviePictures(movie).compiled) {
            const Picture& picture = compiled.picture;
            for (const PictureRow& row : picture.rows) {
                for (std::size_t i = 0; i < row.cells.size(); ++i) {
                    EXPECT_EQ(emblem.count(row.cells[i].ch), 0u)
                        << id << " draws code " << int{row.cells[i].ch} << " at row " << row.row
                        << ", column " << picture.targetColumn + static_cast<int>(i);
                }
            }
        }
    }
}

// The generated sources in the build tree hold exactly the bytes the compiler gives.
TEST(MoviePictures, GeneratedSourcesHoldTheCompiledBytes) {
    for (const std::string movie : {"brassmoor", "quillhaven"}) {
        const fs::path generated = fs::path(MOVIES_BUILD_DIR) / "movies" / movie / "pictures.cpp";
        if (!fs::exists(generated)) {
            ADD_FAILURE() << generated << " is missing: the movie's pictures were not generated";
            continue;
        }
        std::ifstream in(generated);
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        const MoviePictures& pictures = moviePictures(movie);
        std::set<std::string> seen;
        // Each array reads "constexpr std::uint8_t M1_05_bytes[1660] = {0x18, ...};".
        for (std::size_t at = 0; (at = code.find("std::uint8_t M", at)) != std::string::npos;) {
            const std::size_t name = at + 13, end = code.find("};", at);
            ASSERT_NE(end, std::string::npos);
            std::string id = code.substr(name, code.find("_bytes[", name) - name);
            id[2] = '-';
            seen.insert(id);
            std::vector<std::uint8_t> bytes;
            for (std::size_t hex = code.find("0x", name); hex < end; hex = code.find("0x", hex + 2)) {
                bytes.push_back(static_cast<std::uint8_t>(std::stoi(code.substr(hex + 2, 2), nullptr, 16)));
            }
            at = end;
            const auto compiled = pictures.compiled.find(id);
            ASSERT_NE(compiled, pictures.compiled.end())
                << generated << " holds " << id << ", which does not compile";
            EXPECT_EQ(bytes, compiled->second.bytes) << id << " in " << generated;
        }
        for (const auto& [id, compiled] : pictures.compiled)
            EXPECT_EQ(seen.count(id), 1u) << generated << " lacks " << id;
    }
}

}  // namespace
