// A seek's cost: the movie run again from its start to movie time T on the virtual
// clock with nothing shown, for scene starts across both movies, as the host CPU of
// `--headless --start T` beside its floor (a run that stops at once) and its peer (the
// same run to T without the seek, every event told), interleaved.
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "bench/whole/child_process.h"
#include "bench/whole/stats.h"
#include "bench/whole/whole_runs.h"

namespace {

constexpr int repetitions = 15;
constexpr double beatSeconds = 1 / 70.086;
constexpr double budgetBeats = 3;  // "a few beats"

struct Movie {
    std::string name;
    std::string defaultAnswers;  // as the program's --list-scenes plays them
};

struct SceneStart {
    std::string name;
    double seconds;
};

std::vector<SceneStart> sceneStarts(const std::string& program) {
    std::unique_ptr<FILE, int (*)(FILE*)> list(popen((program + " --list-scenes").c_str(), "r"), pclose);
    if (!list) throw std::runtime_error("cannot run " + program + " --list-scenes");
    std::vector<SceneStart> scenes;
    int number = 0;
    char name[64];
    double seconds = 0;
    while (std::fscanf(list.get(), "%d %63s %lf", &number, name, &seconds) == 3)
        scenes.push_back({name, seconds});
    if (scenes.empty()) throw std::runtime_error(program + " lists no scenes");
    return scenes;
}

double cpuOf(const std::vector<std::string>& argv) {
    const ChildUsage usage = runToEnd(argv);
    if (usage.exitCode != 3) throw std::runtime_error(argv[0] + " did not stop at its time limit");
    return usage.cpuSeconds;
}

}  // namespace

std::vector<ResultRow> seekRows(const WholeRunPaths& paths) {
    const Movie movies[] = {{"brassmoor", "n 1 n s Space+250 Space+90"},
                            {"quillhaven", "n 1 n 1 Space+60 Space+529"}};
    std::vector<ResultRow> rows;
    for (const Movie& movie : movies) {
        const std::string program = paths.build + "/" + movie.name;
        const std::vector<SceneStart> scenes = sceneStarts(program);
        // The second scene, one in the middle and the last: short, middling and whole-movie seeks.
        for (const SceneStart& scene : {scenes[1], scenes[scenes.size() / 2], scenes.back()}) {
            char t[32], limit[32];
            std::snprintf(t, sizeof t, "%.3f", scene.seconds);
            std::snprintf(limit, sizeof limit, "%.3f", scene.seconds + 0.001);
            const std::vector<std::string> seek = {
                program, "--headless", "--keys", movie.defaultAnswers, "--start", t, "--max-seconds", limit};
            const std::vector<std::string> peer = {
                program, "--headless", "--keys", movie.defaultAnswers, "--max-seconds", limit};
            const std::vector<std::string> floor = {program, "--headless", "--max-seconds", "0"};
            std::vector<double> seekCpu, peerCpu, floorCpu;
            for (int i = 0; i < repetitions; ++i) {
                seekCpu.push_back(cpuOf(seek));
                peerCpu.push_back(cpuOf(peer));
                floorCpu.push_back(cpuOf(floor));
            }
            const double cost = std::max(median(seekCpu) - median(floorCpu), 0.0);
            const double budget = budgetBeats * beatSeconds;
            std::string command = "build/" + movie.name + " --headless --keys '" + movie.defaultAnswers +
                                  "' --start " + t + " --max-seconds " + limit;
            rows.push_back({movie.name + " seek to " + scene.name + " (" + fixed(scene.seconds, 1) +
                                " s): host CPU above a run that stops at once",
                            fixed(cost * 1000, 1) + " ms (median of " + std::to_string(repetitions) +
                                "; the same run to T without the seek: " +
                                fixed((median(peerCpu) - median(floorCpu)) * 1000, 1) + " ms; floor " +
                                fixed(median(floorCpu) * 1000, 1) + " ms)",
                            fixed(budget * 1000, 1) + " ms (3 beats)",
                            ratioText(cost, budget),
                            cost < budget ? "met" : "missed",
                            command});
        }
    }
    return rows;
}
