// SAUCE records: the byte layout, stamping that replaces an old record instead of
// adding one, the stamping tool on a real program, and the records of both movies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/files.h"
#include "tools/picture.h"
#include "tools/sauce.h"

using namespace pictools;
namespace fs = std::filesystem;

namespace {

// Builds records with a fixed author and group and checks the encoded bytes at literal offsets, so
// the layout is tested apart from the code that reads it back. Stamping is then tried in memory on
// a made-up program, and through the command-line tool on a copy of a system one. The last test
// rebuilds the record each movie should carry from its title, date and size. A stamp is one 0x1A
// byte and the 128-byte record, hence the 129 in the size checks.
SauceRecord movieRecord(const std::string& title, const std::string& date) {
    SauceRecord record;
    record.title = title;
    record.author = "Tam Rookwood";
    record.group = "Ninth Column";
    record.date = date;
    record.dataType = 8;
    return record;
}

TEST(Sauce, RecordHasTheFieldsAtTheirOffsets) {
    SauceRecord record = movieRecord("Brassmoor", "19960614");
    record.fileSize = 0x01020304;
    record.typeInfoText = "x";
    const std::string bytes = encodeSauce(record);
    ASSERT_EQ(bytes.size(), sauceSize);
    EXPECT_EQ(bytes.substr(0, 7), "SAUCE00");
    // Text fields are padded with spaces to their full width: 9 letters and 26 spaces make 35.
    EXPECT_EQ(bytes.substr(7, 35), "Brassmoor" + std::string(26, ' '));
    EXPECT_EQ(bytes.substr(42, 20), "Tam Rookwood        ");
    EXPECT_EQ(bytes.substr(62, 20), "Ninth Column        ");
    EXPECT_EQ(bytes.substr(82, 8), "19960614");
    // Least significant byte first. The test value has four different, nonzero bytes, so a swapped
    // order shows and the literal does not end early at a zero.
    EXPECT_EQ(bytes.substr(90, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(bytes[94], 8);
    EXPECT_EQ(bytes.substr(95, 11), std::string(11, '\0'));  // FileType, TInfo1-4, Comments, TFlags
    // Unlike the title, author and group, this last field is filled up with zero bytes: 106 + 22 =
    // 128.
    EXPECT_EQ(bytes.substr(106), "x" + std::string(21, '\0'));

    // The size comes back as stored, although only four bytes of data stand before the record.
    const auto back = findSauce("data" + std::string(1, '\x1a') + bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->title, "Brassmoor");
    EXPECT_EQ(back->fileSize, 0x01020304u);
    EXPECT_EQ(back->typeInfoText, "x");
}

TEST(Sauce, RefusesFieldsThatDoNotFit) {
    // One character more than the 35 the title field holds; the cases below break the date's 8
    // characters and then use a byte outside ASCII.
    SauceRecord record = movieRecord(std::string(36, 'T'), "19960614");
    EXPECT_THROW(encodeSauce(record), SourceError);
    record = movieRecord("Brassmoor", "1996-06-14");
    EXPECT_THROW(encodeSauce(record), SourceError);
    record = movieRecord("Br\xE4ssmoor", "19960614");
    EXPECT_THROW(encodeSauce(record), SourceError);
}

TEST(Sauce, StampingAgainReplacesTheRecord) {
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    const std::string program = std::string(
                                    "\x7f"
                                    "ELF") +
                                std::string(300, '\x1a');  // ends in EOF bytes of its own
    const std::string once = stamped(program, movieRecord("Brassmoor", "19960614"));
    ASSERT_EQ(once.size(), program.size() + 129);
    EXPECT_EQ(once.substr(0, program.size()), program);
    EXPECT_EQ(findSauce(once)->fileSize, program.size());
    // The old stamp has to come off before the size is taken: the record must say 304 again, not
    // 433.
    EXPECT_EQ(stamped(once, movieRecord("Brassmoor", "19960614")), once);
    const std::string renamed = stamped(once, movieRecord("Quillhaven", "19961129"));
    EXPECT_EQ(renamed.size(), once.size());
    EXPECT_EQ(findSauce(renamed)->title, "Quillhaven");
    // Exactly one 0x1A goes with the record. Stripping all of them would eat the program's own 300
    // and leave 4 bytes.
    EXPECT_EQ(withoutSauce(renamed), program);
    EXPECT_EQ(withoutSauce(program), program);
}

fs::path buildDir() { return fs::path(MOVIES_BUILD_DIR); }

// The tool keeps a program runnable, and a second stamp leaves it as the first did.
TEST(Sauce, ToolStampsARunnableProgram) {
    const fs::path tool = buildDir() / "tools" / "saucestamp";
    ASSERT_TRUE(fs::exists(tool)) << tool << " is not built";
    // The process id keeps test runs going on at the same time from sharing a copy.
    const fs::path copy = fs::temp_directory_path() / ("sauce_test_true_" + std::to_string(::getpid()));
    fs::copy_file("/bin/true", copy, fs::copy_options::overwrite_existing);
    const std::string stamp = tool.string() + " " + copy.string() +
                              " --title Brassmoor --author 'Tam Rookwood'" +
                              " --group 'Ninth Column' --date 19960614";
    ASSERT_EQ(std::system(stamp.c_str()), 0);
    const std::string first = readFile(copy.string());
    ASSERT_EQ(std::system(stamp.c_str()), 0);
    EXPECT_EQ(readFile(copy.string()), first);
    EXPECT_EQ(first.size(), fs::file_size("/bin/true") + 129);
    EXPECT_EQ(std::system(copy.c_str()), 0);
    fs::remove(copy);
}

TEST(Sauce, BothMoviesCarryTheirRecord) {
    struct Movie {
        const char* program;
        const char* title;
        const char* date;
    };
    for (const Movie movie :
         {Movie{"brassmoor", "Brassmoor", "19940614"}, Movie{"quillhaven", "Quillhaven", "19961129"}}) {
        const fs::path file = buildDir() / movie.program;
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(fs::exists(file)) << "the program is not built";
        const std::string data = readFile(file.string());
        // Keeps the unsigned subtractions below from wrapping round on a short file.
        ASSERT_GT(data.size(), 129u);
        EXPECT_EQ(data[data.size() - 129], '\x1a');
        SauceRecord expected = movieRecord(movie.title, movie.date);
        expected.fileSize = static_cast<std::uint32_t>(data.size() - 129);
        EXPECT_EQ(data.substr(data.size() - 128), encodeSauce(expected));
        EXPECT_NE(withoutSauce(data).substr(
                      withoutSauce(data).size() > 128 ? withoutSauce(data).size() - 128 : 0, 5),
                  "SAUCE")
            << "stamped twice";
    }
}

}  // namespace
