// Running a scene: the pty runner on bench_scene, or tmux (attached, itself under the pty
// runner) running this program's relay, which runs bench_scene under a pty of its own.
#include "bench/whole/scene_run.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "bench/whole/child_process.h"

namespace {

// Makes one shell word of any text. A quote inside closes the string, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A fixed environment instead of the caller's, so the user's settings do not alter a run; runScene
// adds the terminal's variables.
std::vector<std::string> baseEnvironment() {
    const char* home = std::getenv("HOME");
    return {"PATH=/usr/local/bin:/usr/bin:/bin", std::string("HOME=") + (home != nullptr ? home : "/")};
}

// tmux's status line off, so that an 80x25 client gives the pane 80x25; 24-bit colour
// passed on to the client.
std::string tmuxConfig(const WholeRunPaths& paths) {
    std::string path = paths.scratch + "/tmux.conf";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // tmux is started with it.
    std::ofstream(path) << "set -g status off\n"
                           "set -g default-terminal tmux-256color\n"
                           "set -as terminal-features ',xterm-256color:RGB'\n";
    return path;
}

}  // namespace

SceneRun runScene(const WholeRunPaths& paths,
                  const std::string& scene,
                  const std::vector<std::pair<Nanos, std::string>>& keys,
                  SceneTerminal terminal,
                  const std::vector<std::string>& wrapper,
                  const std::vector<std::string>& options) {
    // Atomic because waitRows calls this from several threads; each run gets its own number and so
    // its own files.
    static std::atomic<int> runs{0};
    const std::string stem = paths.scratch + "/" + scene + "-" + std::to_string(runs++);
    const std::string trace = stem + ".jsonl", steps = stem + ".steps", report = stem + ".run";
    // The numbers start again at 0 in each process, so an older run's step count could be lying
    // under this name and be taken for this one's.
    std::remove(steps.c_str());
    std::vector<std::string> sceneArgv = wrapper;
    // The wrapper's words come first, so that it is the program started and the scene is its
    // argument.
    sceneArgv.insert(sceneArgv.end(), {paths.build + "/bench/bench_scene", scene, "--trace", trace});
    sceneArgv.insert(sceneArgv.end(), options.begin(), options.end());

    SceneRun run;
    if (terminal == SceneTerminal::pty) {
        PtyRunOptions pty{sceneArgv, baseEnvironment(), keys};
        pty.environment.insert(pty.environment.end(),
                               {"TERM=xterm-256color", "COLORTERM=truecolor", "BENCH_SCENE_REPORT=" + steps});
        run.pty = runInPty(pty);
    } else {
        // The relay builds its options without keys, so keys given here would be lost silently.
        if (!keys.empty()) throw std::logic_error("scenes under tmux take no keys");
        // sh -c takes the whole command as one string, hence the quoting of each word.
        std::string command = quoted(paths.self) + " relay " + quoted(report) + " --";
        for (const std::string& word : sceneArgv) command += " " + quoted(word);
        // A socket of its own keeps this server apart from the user's tmux, and lets kill-server
        // below end this one alone.
        const std::string socket = "movies-bench-" + std::to_string(getpid());
        PtyRunOptions options{{"/usr/bin/tmux",
                               "-L",
                               socket,
                               "-f",
                               tmuxConfig(paths),
                               "new-session",
                               "-x",
                               "80",
                               "-y",
                               "25",
                               "env",
                               "BENCH_SCENE_REPORT=" + steps,
                               "sh",
                               "-c",
                               command},
                              baseEnvironment(),
                              {}};
        options.environment.push_back("TERM=xterm-256color");
        options.asksFeatures = false;
        run.tmuxClientBytes = runInPty(options).outputBytes;
        runToEnd({"/usr/bin/tmux", "-L", socket, "kill-server"});
        // The relay writes the report when its scene has ended, so it is read only after the
        // client's run is over. run.pty is then the inner pty's result, not the client's.
        run.pty = parseResult(readWhole(report));
    }
    run.trace = readTrace(trace);
    std::istringstream stepsText(readWhole(steps));
    std::string word;
    // A first word other than "steps" voids the number read after it.
    if (stepsText >> word >> run.steps && word != "steps") run.steps = -1;
    return run;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string sceneCommand(const std::string& group) { return "build/bench/whole_runs --only " + group; }
