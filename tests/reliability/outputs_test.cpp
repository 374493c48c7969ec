// Output destinations of both programs and the content tools: a missing folder, a folder
// in the file's place, a disk that fills up at once or with the last bytes (a file-size
// limit) give exit code 1 with one line and leave nothing under the target's name; a pipe
// or a device named as the target is written into and stays what it was; links planted
// at temporary names are never followed; an input named as the output is refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

struct Output {
    const char* file;
    std::vector<std::string> (*args)(const std::string& path);
};

// Every kind of output, each in a short run that its time limit ends (exit code 3).
const Output outputs[] = {
    {"t.jsonl",
     [](const std::string& path) {
         return std::vector<std::string>{"--trace", path};
     }},
    {"r.cast",
     [](const std::string& path) {
         return std::vector<std::string>{"--record", path};
     }},
    {"v.mp4",
     [](const std::string& path) {
         return std::vector<std::string>{"--video", path};
     }},
    {"s.bin",
     [](const std::string& path) {
         return std::vector<std::string>{"--snapshot", "2=" + path};
     }},
    {"e.png",
     [](const std::string& path) {
         return std::vector<std::string>{"--snapshot", "end=" + path};
     }},
};

// Reads a FIFO without blocking until `finish`, so that a program that never opens it
// ends the test.
class PipeReader {
public:
    explicit PipeReader(const fs::path& pipe)
        : thread_([this, pipe] {
              const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
              char buffer[4096];
              for (;;) {
                  pollfd ready{fd, POLLIN, 0};
                  const bool last = finished_;
                  if (poll(&ready, 1, 50) > 0) {
                      const ssize_t n = read(fd, buffer, sizeof buffer);
                      if (n > 0) {
                          received_.append(buffer, static_cast<std::size_t>(n));
                          continue;
                      }
                      if (n == 0 && !received_.empty()) break;  // the writer closed it
                  }
                  if (last) break;
              }
              close(fd);
          }) {}

    // What came through the pipe, once the writer has ended.
    std::string finish() {
        finished_ = true;
        thread_.join();
        return received_;
    }

private:
    std::string received_;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};

class Destinations : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    ProgramRun run(const Output& output,
                   const std::string& path,
                   std::optional<std::size_t> fileSizeLimit = {},
                   const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args{"--headless", "--keys", "n 2 n", "--max-seconds", "4"};
        const std::vector<std::string> outputArgs = output.args(path);
        args.insert(args.end(), outputArgs.begin(), outputArgs.end());
        args.insert(args.end(), more.begin(), more.end());
        return runProgram(GetParam(), args, fileSizeLimit);
    }

    // The run failed with one line naming the target, and left no file but `kept`.
    void expectFailure(const ProgramRun& run,
                       const std::string& path,
                       const std::vector<fs::path>& kept = {}) const {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.err.rfind(GetParam() + ": cannot write " + path + ": ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        std::vector<fs::path> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) left.push_back(entry.path());
        EXPECT_EQ(left, kept) << "a partial file is left";
    }

    const fs::path dir_ =
        fs::temp_directory_path() / ("destinations-" + GetParam() + "-" + std::to_string(getpid()));
};

TEST_P(Destinations, AMissingFolderOrAFolderInTheFilesPlaceFails) {
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.file);
        const std::string missing = (dir_ / "missing" / output.file).string();
        expectFailure(run(output, missing), missing);
        const fs::path taken = dir_ / output.file;
        fs::create_directory(taken);
        expectFailure(run(output, taken.string()), taken.string(), {taken});
        fs::remove(taken);
    }
}

TEST_P(Destinations, AFullDiskFailsWhetherItFillsAtOnceOrWithTheLastBytes) {
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.file);
        const fs::path path = dir_ / output.file;
        const ProgramRun complete = run(output, path.string());
        ASSERT_EQ(complete.exitCode, 3) << complete.err;
        const std::size_t size = fs::file_size(path);
        fs::remove(path);
        for (const std::size_t limit : {std::size_t{0}, size / 2, size - 1}) {
            SCOPED_TRACE(limit);
            expectFailure(run(output, path.string(), limit), path.string());
        }
    }
}

// A new file gets the permissions the umask leaves, as any program's output does, not
// those of the private temporary file it was written through.
TEST_P(Destinations, ANewFileGetsThePermissionsOfTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{007}}) {
        const mode_t before = umask(mask);
        for (const Output& output : outputs) {
            SCOPED_TRACE(std::string(output.file) + " with umask " + std::to_string(mask));
            const fs::path path = dir_ / output.file;
            const ProgramRun done = run(output, path.string());
            ASSERT_EQ(done.exitCode, 3) << done.err;
            struct stat status {};
            ASSERT_EQ(stat(path.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask);
            fs::remove(path);
        }
        umask(before);
    }
}

TEST_P(Destinations, APipeNamedAsTheTargetIsWrittenIntoAndStaysAPipe) {
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    PipeReader reader(pipe);
    const ProgramRun traced = run(outputs[0], pipe.string());
    const std::string received = reader.finish();
    EXPECT_EQ(traced.exitCode, 3) << traced.err;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(received.rfind("{\"t\":0,", 0), 0u) << received.substr(0, 100);
    EXPECT_NE(received.find("\"ev\":\"exit\",\"code\":3}\n"), std::string::npos);
}

// Links planted at the names a temporary file might take are never followed, and a
// device named (through a link) as the target is written into and stays a device.
TEST_P(Destinations, LinksAtTemporaryNamesAndDevicesAreLeftAsTheyAre) {
    const fs::path victim = dir_ / "victim";
    std::ofstream(victim) << "keep me";
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.file);
        const fs::path path = dir_ / output.file;
        std::vector<fs::path> kept{victim, path};
        for (const std::string suffix : {".tmp", ".partial", ".partial-XXXXXX"}) {
            fs::create_symlink(victim, path.string() + suffix);
            kept.push_back(path.string() + suffix);
        }
        const ProgramRun written = run(output, path.string());
        EXPECT_EQ(written.exitCode, 3) << written.err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(readFile(victim.string()), "keep me");
        std::vector<fs::path> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) left.push_back(entry.path());
        std::sort(left.begin(), left.end());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(left, kept);
        for (const fs::path& name : kept)
            if (name != victim) fs::remove(name);
        fs::create_symlink("/dev/full", path);
        const ProgramRun full = run(output, path.string());
        EXPECT_EQ(full.exitCode, 1) << full.err;
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
        fs::remove(path);
    }
}

// Every destination is tried before the movie starts: a snapshot's missing folder is
// found at once, and nothing of the other outputs is written.
TEST_P(Destinations, ASnapshotsMissingFolderIsFoundBeforeTheMovieStarts) {
    const std::string missing = (dir_ / "missing" / "s.bin").string();
    const ProgramRun run = runProgram(GetParam(),
                                      {"--headless",
                                       "--keys",
                                       "n 2 n",
                                       "--max-seconds",
                                       "40",
                                       "--record",
                                       (dir_ / "r.cast").string(),
                                       "--trace",
                                       (dir_ / "t.jsonl").string(),
                                       "--snapshot",
                                       "30=" + missing});
    expectFailure(run, missing);
}

// A snapshot time the run never reaches is an output that could not be written (exit 1);
// the other outputs are complete, and nothing temporary is left.
TEST_P(Destinations, ASnapshotTimeNeverReachedExitsOne) {
    const ProgramRun run = this->run(
        outputs[1],
        (dir_ / "r.cast").string(),
        {},
        {"--snapshot", "9=" + (dir_ / "s.bin").string(), "--snapshot", "end=" + (dir_ / "e.bin").string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err,
              GetParam() + ": cannot write " + (dir_ / "s.bin").string() +
                  ": the run ended at 4 s, before its time\n");
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"e.bin", "r.cast"}));
}

INSTANTIATE_TEST_SUITE_P(BothMovies, Destinations, testing::Values("brassmoor", "quillhaven"));

// The content tools write through the same writer as the programs.
struct ToolRun {
    const char* name;
    const char* file;  // the output's name in the test folder
    std::vector<std::string> (*args)(const std::string& out, const fs::path& dir);
};

const std::string pictureSource = sourcePath("movies/brassmoor/art/M1-01.art");
const std::string pictureCatalogue = sourcePath("movies/brassmoor/art/catalogue.tsv");

const ToolRun toolRuns[] = {
    {"artconv export",
     "out.bin",
     [](const std::string& out, const fs::path&) {
         return std::vector<std::string>{"export", pictureSource, out};
     }},
    {"artconv import",
     "out.art",
     [](const std::string& out, const fs::path& dir) {
         return std::vector<std::string>{
             "import", (dir / "page.bin").string(), out, "--id", "M1-01", "--catalogue", pictureCatalogue};
     }},
    {"piccompile",
     "out.cpp",
     [](const std::string& out, const fs::path& dir) {
         return std::vector<std::string>{"--catalogue",
                                         pictureCatalogue,
                                         "--header",
                                         (dir / "pictures.h").string(),
                                         "--source",
                                         out,
                                         "--include",
                                         "pictures.h",
                                         pictureSource};
     }},
};

std::string toolPath(const char* name) {
    const std::string command = name;
    return "tools/" + command.substr(0, command.find(' '));
}

class ToolOutputs : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_);
        std::ofstream(dir_ / "page.bin", std::ios::binary) << std::string(4000, '\x07');
        std::ofstream(dir_ / "victim") << "keep me";
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    ProgramRun run(const ToolRun& tool, const std::string& out, std::optional<std::size_t> limit = {}) const {
        return runProgram(toolPath(tool.name), tool.args(out, dir_), limit);
    }

    // The folder holds exactly these names, besides the fixtures, and the victim is whole.
    void expectLeft(std::vector<std::string> expected) const {
        expected.insert(expected.end(), {"page.bin", "victim"});
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, expected);
        EXPECT_EQ(readFile((dir_ / "victim").string()), "keep me");
    }

    // Besides `out`, what a successful run of the tool adds.
    static std::vector<std::string> alsoWritten(const ToolRun& tool) {
        return std::string(tool.name) == "piccompile" ? std::vector<std::string>{"pictures.h"}
                                                      : std::vector<std::string>{};
    }

    const fs::path dir_ = fs::temp_directory_path() / ("tool-outputs-" + std::to_string(getpid()));
};

TEST_F(ToolOutputs, LinksPlantedAtTemporaryNamesAreNeverFollowed) {
    for (const ToolRun& tool : toolRuns) {
        SCOPED_TRACE(tool.name);
        const fs::path out = dir_ / tool.file;
        std::vector<std::string> planted;
        for (const std::string suffix : {".tmp", ".partial", ".partial-XXXXXX", "~"}) {
            fs::create_symlink(dir_ / "victim", out.string() + suffix);
            planted.push_back(out.filename().string() + suffix);
        }
        const ProgramRun result = run(tool, out.string());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
        std::vector<std::string> expected = planted;
        expected.push_back(out.filename().string());
        for (const std::string& also : alsoWritten(tool)) expected.push_back(also);
        expectLeft(expected);
        for (const std::string& name : expected)
            if (name != "page.bin" && name != "victim") fs::remove(dir_ / name);
    }
}

// Named through a link, as a device cannot carry the output's extension.
TEST_F(ToolOutputs, DevicesAreWrittenIntoAndWriteErrorsLeaveNothing) {
    for (const ToolRun& tool : toolRuns) {
        SCOPED_TRACE(tool.name);
        const fs::path out = dir_ / tool.file;
        fs::create_symlink("/dev/null", out);
        const ProgramRun intoNull = run(tool, out.string());
        EXPECT_EQ(intoNull.exitCode, 0) << intoNull.err;
        fs::remove(out);
        // A device that refuses the bytes is a write error, and stays the device it was.
        fs::create_symlink("/dev/full", out);
        const ProgramRun intoFull = run(tool, out.string());
        EXPECT_EQ(intoFull.exitCode, 1) << intoFull.err;
        EXPECT_NE(intoFull.err.find("No space left on device"), std::string::npos) << intoFull.err;
        EXPECT_TRUE(fs::is_symlink(out));
        fs::remove(out);
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
        for (const std::string& also : alsoWritten(tool)) fs::remove(dir_ / also);
        // A disk that fills up with the first bytes.
        const ProgramRun full = run(tool, out.string(), 0);
        EXPECT_EQ(full.exitCode, 1) << full.err;
        expectLeft({});
    }
}

TEST_F(ToolOutputs, APipeIsWrittenIntoAndStaysAPipe) {
    for (const ToolRun& tool : toolRuns) {
        SCOPED_TRACE(tool.name);
        const fs::path pipe = dir_ / tool.file;
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        PipeReader reader(pipe);
        const ProgramRun result = run(tool, pipe.string());
        EXPECT_FALSE(reader.finish().empty());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(fs::is_fifo(pipe));
        std::vector<std::string> expected = alsoWritten(tool);
        expected.push_back(tool.file);
        expectLeft(expected);
        fs::remove(pipe);
        for (const std::string& also : alsoWritten(tool)) fs::remove(dir_ / also);
    }
}

TEST_F(ToolOutputs, AnExistingTargetKeepsItsPermissionBits) {
    for (const ToolRun& tool : toolRuns) {
        SCOPED_TRACE(tool.name);
        const fs::path out = dir_ / tool.file;
        std::ofstream(out) << "old";
        fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const ProgramRun result = run(tool, out.string());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(readFile(out.string()), "old");
        EXPECT_EQ(fs::status(out).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::remove(out);
    }
}

TEST_F(ToolOutputs, AReadOnlyFolderFailsAndKeepsWhatIsThere) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    for (const ToolRun& tool : toolRuns) {
        SCOPED_TRACE(tool.name);
        const ProgramRun result = run(tool, (dir_ / tool.file).string());
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("Permission denied"), std::string::npos) << result.err;
        expectLeft({});
    }
}

// An input named as the output, by its own name or another, is refused before anything
// is written (exit code 2).
TEST_F(ToolOutputs, AnInputNamedAsTheOutputIsRefused) {
    const fs::path page = dir_ / "page.bin", alias = dir_ / "alias.bin", catalogue = dir_ / "catalogue.tsv";
    fs::create_hard_link(page, alias);
    fs::copy_file(pictureCatalogue, catalogue);
    const std::string pageBytes = readFile(page.string());
    struct Case {
        const char* name;
        std::string tool;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"export over its source", "tools/artconv", {"export", page.string(), page.string()}},
        {"import over its input",
         "tools/artconv",
         {"import", page.string(), alias.string(), "--id", "M1-01"}},
        {"import over the catalogue",
         "tools/artconv",
         {"import", page.string(), catalogue.string(), "--id", "M1-01", "--catalogue", catalogue.string()}},
        {"compile over the catalogue",
         "tools/piccompile",
         {"--catalogue",
          catalogue.string(),
          "--header",
          catalogue.string(),
          "--source",
          (dir_ / "p.cpp").string(),
          "--include",
          "p.h",
          pictureSource}},
        {"compile two outputs into one file",
         "tools/piccompile",
         {"--catalogue",
          catalogue.string(),
          "--header",
          (dir_ / "p.cpp").string(),
          "--source",
          (dir_ / "p.cpp").string(),
          "--include",
          "p.h",
          pictureSource}},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        const ProgramRun result = runProgram(refused.tool, refused.args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find("the output is also an input"), std::string::npos) << result.err;
        EXPECT_EQ(readFile(page.string()), pageBytes);
        EXPECT_EQ(readFile(catalogue.string()), readFile(pictureCatalogue));
        expectLeft({"alias.bin", "catalogue.tsv"});
    }
}

// The stamper rewrites a program in place: a link planted beside it is not followed, the
// program keeps its bits, and a device is no program to stamp.
TEST_F(ToolOutputs, SauceStampingRewritesOnlyARegularFile) {
    const fs::path program = dir_ / "program";
    fs::copy_file("/bin/true", program);
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    for (const std::string suffix : {".tmp", ".partial-XXXXXX"})
        fs::create_symlink(dir_ / "victim", program.string() + suffix);
    const std::vector<std::string> stamp = {
        "--title", "T", "--author", "A", "--group", "G", "--date", "19960614"};
    const auto stampArgs = [&](const std::string& file) {
        std::vector<std::string> args{file};
        args.insert(args.end(), stamp.begin(), stamp.end());
        return args;
    };
    const ProgramRun stamped = runProgram("tools/saucestamp", stampArgs(program.string()));
    EXPECT_EQ(stamped.exitCode, 0) << stamped.err;
    EXPECT_EQ(fs::file_size(program), fs::file_size("/bin/true") + 129);
    EXPECT_EQ(fs::status(program).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    expectLeft({"program", "program.tmp", "program.partial-XXXXXX"});
    // Through a link of the test's own, so that a stamper that did replace the device
    // would replace only the link.
    const fs::path device = dir_ / "device";
    fs::create_symlink("/dev/null", device);
    const ProgramRun refused = runProgram("tools/saucestamp", stampArgs(device.string()));
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    const ProgramRun full = runProgram("tools/saucestamp", stampArgs(program.string()), 0);
    EXPECT_EQ(full.exitCode, 1) << full.err;
    EXPECT_EQ(fs::file_size(program), fs::file_size("/bin/true") + 129);
    expectLeft({"program", "program.tmp", "program.partial-XXXXXX", "device"});
}

// ffmpeg gets its pipe, its log and the video's file, and no descriptor of the program's:
// not the other outputs, not the terminal on its standard output.
TEST(VideoChild, InheritsNothingButItsPipeAndItsFile) {
    const fs::path dir = fs::temp_directory_path() / ("video-child-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path fake = dir / "ffmpeg";
    // The shell's own descriptors, listed from a pipeline so that no redirection moves them.
    std::ofstream(fake) << "#!/bin/sh\nls -l /proc/$$/fd | cat > '" << (dir / "fds").string()
                        << "'\ncat > /dev/null\n";
    fs::permissions(fake, fs::perms::owner_all);
    const std::string path = getenv("PATH");
    setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
    const ProgramRun run = runProgram("brassmoor",
                                      {"--headless",
                                       "--keys",
                                       "n 2 n",
                                       "--max-seconds",
                                       "2",
                                       "--trace",
                                       (dir / "t.jsonl").string(),
                                       "--record",
                                       (dir / "r.cast").string(),
                                       "--video",
                                       (dir / "v.mp4").string()});
    setenv("PATH", path.c_str(), 1);
    const std::string fds = readFile((dir / "fds").string());
    EXPECT_NE(fds.find(" 1 -> /dev/null"), std::string::npos) << fds;
    EXPECT_NE(fds.find(" 3 -> " + (dir / "v.mp4").string() + ".partial-"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("t.jsonl"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("r.cast"), std::string::npos) << fds;
    fs::remove_all(dir);
}

}  // namespace
