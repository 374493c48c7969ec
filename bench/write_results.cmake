# Writes bench/results.md from the parts the benchmark programs wrote:
#   cmake -DOUT=results.md -DMICRO=micro.md -DWHOLE=whole.md -P write_results.cmake
file(READ ${MICRO} micro)
set(whole "")
if(DEFINED WHOLE AND EXISTS ${WHOLE})
  file(READ ${WHOLE} whole)
endif()
string(TIMESTAMP when "%Y-%m-%d %H:%M UTC" UTC)
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
cmake_host_system_information(RESULT processor QUERY PROCESSOR_DESCRIPTION)
set(load "unknown")
if(EXISTS /proc/loadavg)
  file(READ /proc/loadavg loadavg)
  string(REGEX MATCH "^[0-9.]+" load "${loadavg}")
endif()
file(WRITE ${OUT} "# Benchmark results

Written by `make bench` on ${when}, ${processor}, ${cores} logical cores, at a load
average of ${load}. Times are medians of repeated runs; ratios are our value over the
limit or the reference, so a ratio at or below 1.00x holds the line (where more is
better, as with frames or steps a second, the verdict says so). A machine that runs
other work at the same time is noisy: compare ratios, not absolute times, and measure
a pair again on its own with the command in its row before trusting a small miss.

Each figure is held against a floor or a peer measured in the same run: the least bytes
a frame's changes need (counted from a model of the screen, cell by cell and with the
terminal's own editing), a sensible full repaint, a bare loop that wakes as often as the
program was found to wake (strace -c), a C++ hello world for start-up, an RGB PNG writer
and ansilove for snapshots, and `asciinema play` of the same chase for CPU. Limits sit at
the floor or peer times at most 1.5. Rows read off the movie's own clock cannot fail
while the engine counts time as it should: they say \"consistency check\" and their
verdict is \"consistent\", not \"met\".

The programs are in build/bench: `micro_benchmarks` (Google Benchmark pairs, ours and a
straightforward reference of the same job, CPU time), `whole_runs` (the movies headless,
and real time through a pseudo-terminal runner of its own, directly and under tmux),
`bench_scene` (the engine scenes whole_runs plays on the terminal front-end) and `hello`.

## Micro benchmarks (Google Benchmark, each against a straightforward reference)

${micro}
## Whole runs: headless movies, real time in a pseudo-terminal, terminal cost

${whole}")
