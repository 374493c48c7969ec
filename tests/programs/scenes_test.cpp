// Both movies' scenes from the command line: --list-scenes, and headless --scene and
// --start, which begin the trace and the recording at the scene's listed time.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "tests/support/run_program.h"

namespace {

struct Movie {
    const char* program;
    const char* defaultAnswers;  // as the program's --list-scenes plays them
    std::size_t scenes;
    const char* aScene;  // one of them, with its place in the list
    int aSceneNumber;
};

const Movie movies[] = {
    {"brassmoor", "n 1 n s Space+250 Space+90", 19, "robbery", 5},
    {"quillhaven", "n 1 n 1 Space+60 Space+529", 14, "choice", 7},
};

struct Listed {
    int number;
    std::string name;
    double seconds;
};

std::vector<Listed> listScenes(const std::string& program) {
    const ProgramRun run = runProgram(program, {"--list-scenes"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<Listed> scenes;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        Listed scene{};
        std::istringstream fields(line);
        EXPECT_TRUE(fields >> scene.number >> scene.name >> scene.seconds) << line;
        scenes.push_back(scene);
    }
    return scenes;
}

std::string scratchFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("scenes-test-" + std::to_string(getpid()) + "-" + name))
        .string();
}

class Scenes : public testing::TestWithParam<Movie> {};

// One a line in the order the movie plays them, numbered from 1, named once each, in
// movie time after the start-up questions.
TEST_P(Scenes, AreListedInTheOrderTheyPlay) {
    const Movie& movie = GetParam();
    const std::vector<Listed> scenes = listScenes(movie.program);
    ASSERT_EQ(scenes.size(), movie.scenes);
    std::set<std::string> names;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(scenes[i].number, static_cast<int>(i) + 1);
        EXPECT_TRUE(names.insert(scenes[i].name).second) << scenes[i].name;
        if (i > 0) {
            EXPECT_GT(scenes[i].seconds, scenes[i - 1].seconds);
        }
    }
    EXPECT_GT(scenes.front().seconds, 0);
    EXPECT_EQ(scenes[static_cast<std::size_t>(movie.aSceneNumber - 1)].name, movie.aScene);
}

// Headless, --scene by name or number and --start at the listed time all begin the
// trace there: its first line is the seek from 0 to that time, and nothing before it.
TEST_P(Scenes, HeadlessSceneAndStartBeginTheTraceAtTheListedTime) {
    const Movie& movie = GetParam();
    const std::vector<Listed> scenes = listScenes(movie.program);
    ASSERT_EQ(scenes.size(), movie.scenes);
    const Listed& scene = scenes[static_cast<std::size_t>(movie.aSceneNumber - 1)];
    char start[32];
    std::snprintf(start, sizeof start, "%.3f", scene.seconds);
    const std::vector<std::vector<std::string>> ways = {
        {"--scene", movie.aScene}, {"--scene", std::to_string(movie.aSceneNumber)}, {"--start", start}};
    for (const std::vector<std::string>& way : ways) {
        SCOPED_TRACE(way[0] + " " + way[1]);
        const std::string trace = scratchFile("trace.jsonl");
        std::vector<std::string> args = {"--headless",
                                         "--keys",
                                         movie.defaultAnswers,
                                         "--max-seconds",
                                         std::to_string(static_cast<int>(scene.seconds) + 5),
                                         "--trace",
                                         trace};
        args.insert(args.end(), way.begin(), way.end());
        const ProgramRun run = runProgram(movie.program, args);
        EXPECT_EQ(run.exitCode, 3) << run.err;  // the time limit
        const std::string text = readFile(trace);
        std::filesystem::remove(trace);
        const std::string first = text.substr(0, text.find('\n'));
        std::smatch match;
        ASSERT_TRUE(std::regex_match(
            first, match, std::regex(R"(\{"t":([0-9.]+),"ev":"seek","from":0,"to":([0-9]+)\})")))
            << first;
        EXPECT_NEAR(std::stod(match[1]), scene.seconds * 1000, 1);
        EXPECT_NEAR(std::stod(match[2]), scene.seconds * 1000, 1);
    }
}

// A scene the movie does not have is a usage error once the run shows it is not there.
TEST_P(Scenes, AnUnknownSceneIsRefused) {
    const Movie& movie = GetParam();
    const ProgramRun run =
        runProgram(movie.program,
                   {"--headless", "--keys", std::string(movie.defaultAnswers), "--scene", "no-such-scene"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no scene 'no-such-scene'"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(BothMovies,
                         Scenes,
                         testing::ValuesIn(movies),
                         [](const testing::TestParamInfo<Movie>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
