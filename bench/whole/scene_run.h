// One bench_scene run under a pseudo-terminal, directly or inside tmux, with its trace
// and, after a chase, its step count.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/whole/pty_run.h"
#include "bench/whole/whole_runs.h"
#include "platform/trace_reader.h"

struct SceneRun {
    PtyRunResult pty;
    std::vector<TraceEvent> trace;
    long steps = -1;
    std::size_t tmuxClientBytes = 0;  // under tmux: what tmux drew on its client's terminal
};

enum class SceneTerminal { pty, tmux };

SceneRun runScene(const WholeRunPaths& paths,
                  const std::string& scene,
                  const std::vector<std::pair<Nanos, std::string>>& keys = {},
                  SceneTerminal terminal = SceneTerminal::pty,
                  const std::vector<std::string>& wrapper = {},   // runs the scene: {"strace", ...}
                  const std::vector<std::string>& options = {});  // the program's own options

// A file's whole text; empty when it cannot be read.
std::string readWhole(const std::string& path);

// The command a reader runs for the same measurement.
std::string sceneCommand(const std::string& group);
