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
file(WRITE ${OUT} "# Benchmark results

Written by `make bench` on ${when}, ${processor}, ${cores} logical cores. Times are
medians of repeated runs; ratios are our value over the limit or the reference, so a
ratio at or below 1.00x holds the line (where more is better the verdict says so).
Machines that run several builds at once are noisy: compare ratios, not absolute times.

## Micro benchmarks (Google Benchmark, each against a straightforward reference)

${micro}
## Whole runs: headless movies, real time in a pseudo-terminal, terminal cost

${whole}")
