// Bad input of every kind given to both programs: a malformed option, key-script item,
// snapshot time or file name gets its one-line reason and exit code 2, and nothing is
// written, not even the outputs named before it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

class BadInput : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    // Every output a run can write, named in the test's folder.
    std::vector<std::string> allOutputs() const {
        const std::string dir = dir_.string();
        return {"--trace",
                dir + "/t.jsonl",
                "--record",
                dir + "/r.cast",
                "--video",
                dir + "/v.mp4",
                "--snapshot",
                "end=" + dir + "/e.png",
                "--snapshot",
                "1=" + dir + "/s.bin"};
    }
    bool nothingWritten() const { return fs::is_empty(dir_); }

    const fs::path dir_ =
        fs::temp_directory_path() / ("bad-input-" + GetParam() + "-" + std::to_string(getpid()));
};

struct Refusal {
    std::vector<std::string> args;
    std::string reason;  // the first line of stderr after the program's name
};

const std::vector<Refusal> refusals = {
    // Options.
    {{"--trace"}, "--trace needs a value"},
    {{"--headless=yes"}, "--headless takes no value"},
    {{"--version=2"}, "--version takes no value"},
    {{"--scale", "1x"}, "--scale takes a whole number"},
    {{"--scale", "00002"}, "--scale takes a whole number"},
    {{"--scale", "17"}, "--scale takes a whole number from 1 to 16"},
    {{"--scale="}, "--scale takes a whole number"},
    {{"--colors", "true"}, "--colours takes auto, palette, 24bit, 256 or 16"},
    {{"-"}, "unknown option '-'"},
    {{"-x"}, "unknown option '-x'"},
    {{"--headless", "movie.cast"}, "unexpected argument 'movie.cast'"},
    {{"--max-seconds", "60"}, "--max-seconds goes with --headless"},
    {{"--headless", "--max-seconds", "1e3"}, "--max-seconds: '1e3' is not a number of seconds"},
    {{"--headless", "--max-seconds", "-5"}, "--max-seconds: '-5' is not a number of seconds"},
    {{"--headless", "--max-seconds", "99999999999"},
     "--max-seconds: '99999999999' is not a number of seconds"},
    {{"--window", "--headless"}, "--window and --headless exclude each other"},
    {{"--record-limit", "12X"},
     "--record-limit: '12X' is not a size (a whole number of bytes with K, M or G, from 1K to 1024G)"},
    {{"--record-limit=1023"},
     "--record-limit: '1023' is not a size (a whole number of bytes with K, M or G, from 1K to 1024G)"},
    {{"--record-limit", "1025G"},
     "--record-limit: '1025G' is not a size (a whole number of bytes with K, M or G, from 1K to 1024G)"},
    {{"--record-limit", "M"},
     "--record-limit: 'M' is not a size (a whole number of bytes with K, M or G, from 1K to 1024G)"},
    // Key-script items.
    {{"--keys", "n 2 Foo"}, "--keys: key script item 3 'Foo': unknown key"},
    {{"--headless", "--keys", "n 2 Alt+?"}, "--keys: key script item 3 'Alt+?': unknown key"},
    {{"--headless", "--keys", "n Ctrl+C"}, "--keys: key script item 2 'Ctrl+C': unknown key"},
    {{"--headless", "--keys", "F0"}, "--keys: key script item 1 'F0': unknown key"},
    {{"--headless", "--keys", "n,Esc@soon"},
     "--keys: key script item 2 'Esc@soon': 'soon' is not a number of seconds"},
    {{"--headless", "--keys", "Space@-1"},
     "--keys: key script item 1 'Space@-1': '-1' is not a number of seconds"},
    {{"--headless", "--keys", "y+"}, "--keys: key script item 1 'y+': '' is not a number of seconds"},
    {{"--headless", "--keys", "y@1.0000000001"},
     "--keys: key script item 1 'y@1.0000000001': '1.0000000001' is not a number of seconds"},
    {{"--headless", "--keys", "Esc@99999999999"},
     "--keys: key script item 1 'Esc@99999999999': '99999999999' is not a number of seconds"},
    {{"--headless", "--keys", "Foo@12"}, "--keys: key script item 1 'Foo@12': unknown key 'Foo'"},
    // Snapshot times.
    {{"--headless", "--snapshot", "-1=x.bin"}, "--snapshot: '-1' is not a number of seconds"},
    {{"--headless", "--snapshot", "1e3=x.png"}, "--snapshot: '1e3' is not a number of seconds"},
    {{"--headless", "--snapshot", "1.5.=x.png"}, "--snapshot: '1.5.' is not a number of seconds"},
    {{"--headless", "--snapshot", "=x.bin"}, "--snapshot: '' is not a number of seconds"},
    {{"--headless", "--snapshot", "later=x.bin"}, "--snapshot: 'later' is not a number of seconds"},
    {{"--headless", "--snapshot", "end"},
     "--snapshot takes SECONDS=FILE, e.g. 12.5=shot.png or end=shot.bin"},
    // File names.
    {{"--headless", "--trace="}, "an output file name is empty"},
    {{"--headless", "--record", ""}, "an output file name is empty"},
    {{"--headless", "--video="}, "an output file name is empty"},
    {{"--headless", "--snapshot", "end="},
     "--snapshot takes SECONDS=FILE, e.g. 12.5=shot.png or end=shot.bin"},
    {{"--headless", "--snapshot", "2=shot.jpg"}, "--snapshot: 'shot.jpg' must end in .png or .bin"},
    {{"--headless", "--snapshot", "2=png"}, "--snapshot: 'png' must end in .png or .bin"},
    {{"--headless", "--video", "v.avi"}, "--video: 'v.avi' must end in .mp4, .webm, .mkv or .gif"},
    // Two outputs into one file, by one name or two.
    {{"--headless", "--record", "x.cast", "--trace", "./x.cast"},
     "--record 'x.cast' and --trace './x.cast' are the same file"},
    {{"--headless", "--record", "x.mp4", "--video", "x.mp4"},
     "--record 'x.mp4' and --video 'x.mp4' are the same file"},
    {{"--headless", "--snapshot", "end=x.bin", "--snapshot", "2=no/../x.bin"},
     "--snapshot 'x.bin' and --snapshot 'no/../x.bin' are the same file"},
};

TEST_P(BadInput, IsRefusedWithItsReasonOnOneLineAndWritesNothing) {
    for (const Refusal& refusal : refusals) {
        std::vector<std::string> args = allOutputs();
        args.insert(args.end(), refusal.args.begin(), refusal.args.end());
        const ProgramRun run = runProgram(GetParam(), args);
        SCOPED_TRACE(refusal.reason);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(
            run.err,
            GetParam() + ": " + refusal.reason + "\nTry '" + GetParam() + " --help' for more information.\n");
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(nothingWritten());
    }
}

TEST_P(BadInput, ControlBytesOfAnArgumentAreShownAndNeverSent) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--keys", "n \x1b[2J\x07"}, "--keys: key script item 2 '\\x1b[2J\\x07': unknown key"},
        {{"--bogus\nline"}, "unknown option '--bogus\\x0aline'"},
        // C1 controls: U+009B in UTF-8, and a raw 9Bh that is no part of a UTF-8 character.
        {{"--x\xc2\x9b"
          "2J"},
         "unknown option '--x\\xc2\\x9b2J'"},
        {{"--x\x9b"
          "2J\x85"},
         "unknown option '--x\\x9b2J\\x85'"},
        // UTF-8 text stays as it is, continuation bytes of 80h..9Fh included.
        {{"--caf\xc3\xa9\xe2\x82\xac"}, "unknown option '--caf\xc3\xa9\xe2\x82\xac'"},
    };
    for (const auto& [args, reason] : cases) {
        const ProgramRun run = runProgram(GetParam(), args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err,
                  GetParam() + ": " + reason + "\nTry '" + GetParam() + " --help' for more information.\n");
    }
}

// A copy of the program runs, so that a program that did write over itself spoils no build.
TEST_P(BadInput, TheProgramItselfAsAnOutputIsRefused) {
    const fs::path copy = dir_ / GetParam();
    fs::copy_file(buildPath(GetParam()), copy);
    const std::string before = readFile(copy.string());
    const std::string relative = fs::relative(copy, buildPath("")).string();
    for (const std::string option : {"--trace", "--record"}) {
        const ProgramRun run = runProgram(relative, {"--headless", option, copy.string()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                  GetParam() + ": " + option + ": '" + copy.string() + "' is the program itself");
    }
    EXPECT_TRUE(readFile(copy.string()) == before);
}

// The content tools quote what they were given the same way.
TEST(ToolMessages, ControlBytesAreShownAndNeverSent) {
    const std::string art = "x\x1b]0;title\x07\xc2\x9b.art";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"tools/artconv", "export", "in.art", "out.bin", "--bogus\x1b[2J"},
         "artconv: bad option --bogus\\x1b[2J\n"},
        {{"tools/artconv", "export", art, "out.bin"},
         "x\\x1b]0;title\\x07\\xc2\\x9b.art: cannot read: No such file or directory\n"},
        {{"tools/piccompile", "--measure\x9b"}, "piccompile: bad option --measure\\x9b\n"},
        {{"tools/saucestamp", "p", "--title\x1b"}, "saucestamp: bad option --title\\x1b\n"},
    };
    for (const auto& [command, message] : cases) {
        SCOPED_TRACE(message);
        const ProgramRun run = runProgram(command[0], {command.begin() + 1, command.end()});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), message);
    }
}

INSTANTIATE_TEST_SUITE_P(BothMovies, BadInput, testing::Values("brassmoor", "quillhaven"));

}  // namespace
