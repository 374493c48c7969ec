// --export-pictures from the command line: every picture of each movie as .ans, .bin and
// .png with an index page; ansilove draws each .ans as the .png shows it and reads its
// SAUCE record; a folder with files in it is refused unless forced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/raster/png_reader.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Exports each movie's pictures into a scratch folder and checks that the three forms of a picture
// agree. The struct holds what is expected of one program, and the instantiation at the end
// supplies one for each movie. The exported .png serves as the reference: ansilove draws the .ans,
// and the two images are compared first by the colours in each cell, then dot by dot. Further
// tests pin down which files the font may change and when a folder that already has files is
// accepted.
struct Movie {
    const char* program;
    int pictures;
    const char* firstId;
    const char* date;
};

class PictureExport : public testing::TestWithParam<Movie> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pictures-" + std::string(GetParam().program) + "-" + std::to_string(getpid()));
        // Removed but not created: the export has to make the folder itself, and only the refusal
        // test creates it beforehand.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    ProgramRun run(const std::vector<std::string>& args) const {
        return runProgram(GetParam().program, args);
    }

    fs::path dir_;
};

int count(const fs::path& dir, const std::string& extension) {
    int n = 0;
    // extension() is the last suffix with its dot, so a name ending in .ansilove.png counts as
    // .png.
    for (const auto& entry : fs::directory_iterator(dir)) n += entry.path().extension() == extension ? 1 : 0;
    return n;
}

// The pixels where two pictures of the same size differ by more than a level.
int differingPixels(const RgbImage& a, const RgbImage& b) {
    // The loops follow the size of a, so b must be at least as large.
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]) > 1) {
                    ++n;
                    // Leaves the channel loop only, so a pixel counts once however many of its
                    // channels differ.
                    break;
                }
    return n;
}

// The cells whose colours differ: each cell's set of colours, which the glyph shapes of
// two fonts leave alone.
int cellsOfOtherColours(const RgbImage& a, const RgbImage& b) {
    int n = 0;
    // 2000 cells are 80 columns by 25 rows, each 9 dots wide and 16 high. Cell 85 is row 1, column
    // 5: its dots run from y 16 to 31 and from x 45 to 53.
    for (int cell = 0; cell < 2000; ++cell) {
        std::set<std::uint32_t> colours[2];
        for (int i = 0; i < 2; ++i) {
            const RgbImage& image = i == 0 ? a : b;
            for (int y = cell / 80 * 16; y < cell / 80 * 16 + 16; ++y)
                for (int x = cell % 80 * 9; x < cell % 80 * 9 + 9; ++x) {
                    const std::uint8_t* p = image.pixel(x, y);
                    // Packs the three channels into one number, so (170, 85, 0) becomes 0xAA5500.
                    // Colours must match exactly here, without the one level of tolerance that
                    // differingPixels allows.
                    colours[i].insert(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
                }
        }
        n += colours[0] == colours[1] ? 0 : 1;
    }
    return n;
}

TEST_P(PictureExport, EveryPictureThreeWaysThatAnsiloveDrawsAsThePngShowsIt) {
    const Movie& movie = GetParam();
    const ProgramRun exported = run({"--export-pictures", dir_.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out + exported.err, "");
    EXPECT_EQ(count(dir_, ".ans"), movie.pictures);
    EXPECT_EQ(count(dir_, ".bin"), movie.pictures);
    EXPECT_EQ(count(dir_, ".png"), movie.pictures);

    const std::string index = readFile((dir_ / "index.html").string());
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const fs::path& file = entry.path();
        // ansilove's drawings land in this same folder during the loop; should the iterator meet
        // one, its .png extension keeps it out.
        if (file.extension() != ".ans") continue;
        const std::string id = file.stem().string();
        EXPECT_NE(index.find("<img src=\"" + id + ".png\""), std::string::npos) << id;
        EXPECT_EQ(fs::file_size(dir_ / (id + ".bin")), 4000u) << id;

        // ansilove's VGA font differs from the ROM font in the dots of a few letters, and a
        // glyph an .ans cannot carry stands as a look-alike; every cell has its colours.
        const fs::path drawn = dir_ / (id + ".ansilove.png");
        // -b 9 asks for letters nine dots wide, which gives the 80 * 9 = 720 dots of the exported
        // .png.
        const std::string command = "ansilove -q -b 9 -o '" + drawn.string() + "' '" + file.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const RgbImage theirs = readPng(drawn.string()), ours = readPng((dir_ / (id + ".png")).string());
        fs::remove(drawn);
        // The sizes are asserted before comparing, because both comparisons read pixels at fixed
        // positions without checking bounds.
        ASSERT_EQ(theirs.width, 720) << id;
        ASSERT_EQ(theirs.height, 400) << id;
        ASSERT_EQ(ours.width, 720) << id;
        ASSERT_EQ(ours.height, 400) << id;
        EXPECT_EQ(cellsOfOtherColours(theirs, ours), 0) << id;
        // One percent of the dots: fewer than 2880 of 288000 may differ.
        EXPECT_LT(differingPixels(theirs, ours), 720 * 400 / 100) << id;

        const std::string sauce = runShell("ansilove -s '" + file.string() + "'").out;
        // The space after the id keeps a longer title that merely starts with it from matching.
        EXPECT_NE(sauce.find("Title: " + id + " "), std::string::npos) << sauce;
        EXPECT_NE(sauce.find("Author: Tam Rookwood"), std::string::npos) << sauce;
        EXPECT_NE(sauce.find("Group: Ninth Column"), std::string::npos) << sauce;
        EXPECT_NE(sauce.find(std::string("Date: ") + movie.date), std::string::npos) << sauce;
        EXPECT_NE(sauce.find("Tinfo1: 80"), std::string::npos) << sauce;
        EXPECT_NE(sauce.find("Tinfos: IBM VGA"), std::string::npos) << sauce;
        // The lowest flag bit is the ICE one and is clear; the bit that is set selects the
        // nine-dot letter spacing.
        EXPECT_NE(sauce.find("Flags: 0b00000100"), std::string::npos) << "ICE colours off: " << sauce;
    }
}

TEST_P(PictureExport, TheMoviesFontChangesOnlyThePng) {
    // Both folders lie inside dir_, so TearDown removes them with it.
    const fs::path rom = dir_ / "rom", oscar = dir_ / "oscar";
    ASSERT_EQ(run({"--export-pictures", rom.string()}).exitCode, 0);
    const ProgramRun own = run({"--export-pictures", oscar.string(), "--font", "oscar"});
    ASSERT_EQ(own.exitCode, 0) << own.err;
    const std::string id = GetParam().firstId;
    // These two forms store characters and attributes, not glyph shapes, so another font must
    // leave every byte the same.
    EXPECT_EQ(readFile((rom / (id + ".ans")).string()), readFile((oscar / (id + ".ans")).string()));
    EXPECT_EQ(readFile((rom / (id + ".bin")).string()), readFile((oscar / (id + ".bin")).string()));
    EXPECT_GT(
        differingPixels(readPng((rom / (id + ".png")).string()), readPng((oscar / (id + ".png")).string())),
        0);
}

TEST_P(PictureExport, AFolderWithFilesIsRefusedUnlessForced) {
    fs::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program looks at the folder.
    std::ofstream(dir_ / "keep.txt") << "mine\n";
    const ProgramRun refused = run({"--export-pictures", dir_.string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("is not empty"), std::string::npos) << refused.err;
    // The refusal must come before any picture is written.
    EXPECT_EQ(count(dir_, ".ans"), 0);
    const ProgramRun forced = run({"--export-pictures", dir_.string(), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(count(dir_, ".ans"), GetParam().pictures);
    // Forcing adds the pictures beside what is there and does not clear the folder.
    EXPECT_EQ(readFile((dir_ / "keep.txt").string()), "mine\n");
    for (const auto& args :
         {std::vector<std::string>{"--font", "oscar"},
          std::vector<std::string>{"--force"},
          std::vector<std::string>{"--export-pictures", dir_.string(), "--font", "plain"}}) {
        EXPECT_EQ(run(args).exitCode, 2) << args.front();
    }
}

INSTANTIATE_TEST_SUITE_P(BothMovies,
                         PictureExport,
                         testing::Values(Movie{"brassmoor", 23, "M1-01", "19940614"},
                                         Movie{"quillhaven", 26, "M2-01", "19961129"}),
                         [](const testing::TestParamInfo<Movie>& info) {
                             // Names the tests after the program instead of an index. gtest
                             // accepts only letters, digits and underscores here, so a program
                             // name with a hyphen would need changing first.
                             return std::string(info.param.program);
                         });

}  // namespace
