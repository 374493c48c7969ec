// Output destinations of both programs: a missing folder, a folder in the file's place,
// a disk that fills up at once or with the last bytes (a file-size limit) give exit
// code 1 with one line and leave nothing under the target's name; a pipe named as the
// target is written into and stays a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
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

class Destinations : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    ProgramRun run(const Output& output,
                   const std::string& path,
                   std::optional<std::size_t> fileSizeLimit = {}) const {
        std::vector<std::string> args{"--headless", "--keys", "n 2 n", "--max-seconds", "4"};
        const std::vector<std::string> outputArgs = output.args(path);
        args.insert(args.end(), outputArgs.begin(), outputArgs.end());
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
    // Read without blocking, so that a program that never opens the pipe ends the test.
    std::string received;
    std::atomic<bool> finished = false;
    std::thread reader([&] {
        const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        char buffer[4096];
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            const bool last = finished;
            if (poll(&ready, 1, 50) > 0) {
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    received.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0 && !received.empty()) break;  // the writer closed it
            }
            if (last) break;
        }
        close(fd);
    });
    const ProgramRun traced = run(outputs[0], pipe.string());
    finished = true;
    reader.join();
    EXPECT_EQ(traced.exitCode, 3) << traced.err;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(received.rfind("{\"t\":0,", 0), 0u) << received.substr(0, 100);
    EXPECT_NE(received.find("\"ev\":\"exit\",\"code\":3}\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothMovies, Destinations, testing::Values("brassmoor", "quillhaven"));

}  // namespace
