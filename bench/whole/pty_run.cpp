// The pty runner: forkpty, a poll loop that reads, answers, types and samples, and the
// frame cutting afterwards.
#include "bench/whole/pty_run.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Queries and markers are matched byte for byte in the raw output. The longest query is 9 bytes,
// which must stay within the 16 bytes that runInPty scans again after each read.
constexpr std::string_view deviceAttributesQuery = "\x1b[c";
constexpr std::string_view synchronizedQuery = "\x1b[?2026$p";
constexpr std::string_view synchronizedAnswer = "\x1b[?2026;2$y";  // known, reset
constexpr std::string_view deviceAttributesAnswer = "\x1b[?62;22c";
constexpr std::string_view frameStart = "\x1b[?2026h";
constexpr std::string_view frameEnd = "\x1b[?2026l";
// Switches bracketed paste off. The last one in the output is taken as the moment the program gave
// the terminal back.
constexpr std::string_view giveBack = "\x1b[?2004l";
constexpr Nanos samplePeriod = 50 * nanosPerMilli;

// CPU time used so far in nanoseconds, or -1 when the clock cannot be read.
Nanos processCpu(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return -1;
    return static_cast<Nanos>(now.tv_sec) * nanosPerSecond + now.tv_nsec;
}

// Carries on after partial writes and interrupted calls. Any other failure drops the remaining
// bytes without telling the caller.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Runs in the forked child and never returns. execve does not search PATH, so argv[0] must be a
// path to the program, and the environment given replaces the inherited one entirely. _exit skips
// the exit handlers and stdio buffers copied from the parent.
[[noreturn]] void execProgram(const PtyRunOptions& options) {
    std::vector<char*> argv, env;
    for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (const std::string& var : options.environment) env.push_back(const_cast<char*>(var.c_str()));
    env.push_back(nullptr);
    execve(argv[0], argv.data(), env.data());
    _exit(127);
}

// One read from the pty. Chunks are stored in order and cover the output without gaps, which
// chunkTime relies on.
struct Chunk {
    std::size_t offset;  // in the whole output
    Nanos at;            // wall time it was read
};

// The time of the read that brought in the byte at `offset`: the last chunk starting at or before
// it. With chunks at 0, 100 and 250, offset 180 belongs to the one at 100.
Nanos chunkTime(const std::vector<Chunk>& chunks, std::size_t offset) {
    Nanos at = chunks.empty() ? 0 : chunks.front().at;
    for (const Chunk& chunk : chunks) {
        if (chunk.offset > offset) break;
        at = chunk.at;
    }
    return at;
}

// Times are relative to `origin`, so a frame drawn before movie time starts is negative. The byte
// count leaves out both markers, which are 8 bytes each: a start marker at 100 and an end marker
// at 608 give 500 bytes, and the search goes on at 616. A frame without an end marker is dropped.
std::vector<PtyFrame> cutFrames(const std::string& output, const std::vector<Chunk>& chunks, Nanos origin) {
    std::vector<PtyFrame> frames;
    for (std::size_t at = output.find(frameStart); at != std::string::npos;
         at = output.find(frameStart, at)) {
        const std::size_t body = at + frameStart.size();
        const std::size_t end = output.find(frameEnd, body);
        if (end == std::string::npos) break;
        frames.push_back({chunkTime(chunks, at) - origin,
                          chunkTime(chunks, end + frameEnd.size() - 1) - origin,
                          end - body});
        at = end + frameEnd.size();
    }
    return frames;
}

// Reads what the program wrote, if anything comes within `timeoutMs`: timestamped, and
// copied to `relayFd` when there is one. False when nothing came.
bool readChunk(int master, int timeoutMs, int relayFd, std::string& output, std::vector<Chunk>& chunks) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    // On Linux, reading the master fails with EIO once the program's side is closed; that counts
    // as nothing more to read.
    if (n <= 0) return false;
    // Recorded before the append, while the output's size is still the offset of this chunk's
    // first byte, and before the relay, whose writing would delay the timestamp.
    chunks.push_back({output.size(), steadyNow()});
    output.append(buffer, static_cast<std::size_t>(n));
    if (relayFd >= 0) writeAll(relayFd, {buffer, static_cast<std::size_t>(n)});
    return true;
}

// Remembers what was answered, since the scanned ranges overlap and the same query can be seen
// twice.
struct Answered {
    bool sync = false, attributes = false;
};

// Answers, once each, the queries in the output from `scanFrom` on; true when the device
// attributes went out just now, which starts movie time.
bool answerQueries(int master, const std::string& output, std::size_t scanFrom, Answered& answered) {
    // Comes before the device attributes, so that when both queries arrive in one read the
    // attributes' answer goes out last.
    if (!answered.sync && output.find(synchronizedQuery, scanFrom) != std::string::npos) {
        writeAll(master, synchronizedAnswer);
        answered.sync = true;
    }
    if (answered.attributes || output.find(deviceAttributesQuery, scanFrom) == std::string::npos)
        return false;
    writeAll(master, deviceAttributesAnswer);
    answered.attributes = true;
    return true;
}

// Types the keys due by `now` on the movie clock that started at `origin`, noting when
// each went out.
void typeDueKeys(int master,
                 const std::vector<std::pair<Nanos, std::string>>& keys,
                 Nanos now,
                 Nanos origin,
                 std::size_t& nextKey,
                 std::vector<Nanos>& typed) {
    // Stops at the first key not yet due, so `keys` must be in order of time. `nextKey` carries
    // the position from one pass to the next.
    while (nextKey < keys.size() && now - origin >= keys[nextKey].first) {
        writeAll(master, keys[nextKey++].second);
        typed.push_back(steadyNow() - origin);
    }
}

}  // namespace

// Share of one core used between two times on the movie clock, with the CPU time interpolated
// between samples. Samples of 0, 10 and 30 ms of CPU at 0, 50 and 100 ms give 5 ms at 25 and 20 ms
// at 75, so the share is 15 / 50 = 0.3. Past the last sample the CPU time stays at its last value;
// an empty or reversed range gives 0.
double PtyRunResult::cpuShare(Nanos from, Nanos to) const {
    const auto cpuAt = [this](Nanos t) {
        for (std::size_t i = 1; i < cpu.size(); ++i) {
            if (cpu[i].at >= t) {
                const CpuSample& a = cpu[i - 1];
                const CpuSample& b = cpu[i];
                const double f =
                    b.at == a.at ? 0 : static_cast<double>(t - a.at) / static_cast<double>(b.at - a.at);
                return static_cast<double>(a.cpu) + f * static_cast<double>(b.cpu - a.cpu);
            }
        }
        return cpu.empty() ? 0.0 : static_cast<double>(cpu.back().cpu);
    };
    return to > from ? (cpuAt(to) - cpuAt(from)) / static_cast<double>(to - from) : 0;
}

PtyRunResult runInPty(const PtyRunOptions& options) {
    // 25 rows by 80 columns.
    winsize size{25, 80, 0, 0};
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) throw std::runtime_error("no pseudo-terminal for " + options.argv.front());
    if (child == 0) execProgram(options);

    clockid_t cpuClock{};
    // Without the child's CPU clock the run still goes ahead, just with no samples.
    const bool sampling = clock_getcpuclockid(child, &cpuClock) == 0;
    const Nanos started = steadyNow();
    std::string output;
    std::vector<Chunk> chunks;
    // -1 means movie time has not started: no keys are typed and no samples taken until the
    // program has asked for the device attributes. A program that does not ask starts its clock at
    // launch.
    Nanos origin = options.asksFeatures ? -1 : started;
    Answered answered;
    std::size_t nextKey = 0;
    Nanos nextSample = 0;
    PtyRunResult result;
    bool exited = false;
    rusage usage{};
    while (!exited) {
        const Nanos now = steadyNow();
        // Counted from launch, so it also ends a program that never starts movie time. The child
        // is killed, reaped and its terminal closed before the throw, leaving no process or
        // descriptor behind.
        if (now - started > options.timeout) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(master);
            throw std::runtime_error(options.argv.front() + " did not end in time under the pty");
        }
        if (origin >= 0) {
            typeDueKeys(master, options.keys, now, origin, nextKey, result.keysTyped);
            if (sampling && now - origin >= nextSample) {
                result.cpu.push_back({now - origin, processCpu(cpuClock)});
                // Steps from the planned time, not from `now`, so small delays do not add up.
                nextSample += samplePeriod;
            }
        }
        // Goes back 16 bytes so that a query split between two reads is still found.
        const std::size_t scanFrom = output.size() > 16 ? output.size() - 16 : 0;
        // The 5 ms wait bounds how long a quiet program delays the next key, sample or exit check.
        // `origin` is tested last so that queries are answered even when the clock is already
        // running.
        if (readChunk(master, 5, options.relayFd, output, chunks) &&
            answerQueries(master, output, scanFrom, answered) && origin < 0) {
            origin = steadyNow();
        }
        int status = 0;
        // wait4 reaps the child and fills in its resource usage in one call. The status kept is
        // the raw wait status, not the exit code.
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            result.status = status;
            exited = true;
        }
    }
    // What the program wrote just before it ended.
    while (readChunk(master, 0, options.relayFd, output, chunks)) {}
    close(master);
    // Also reached when execve failed for a program expected to ask.
    if (origin < 0)
        throw std::runtime_error(options.argv.front() + " never asked the terminal for its features");

    // Covers the child's whole life, start-up included, whereas the samples begin with movie time.
    // Microseconds are scaled to nanoseconds.
    result.userCpu =
        static_cast<Nanos>(usage.ru_utime.tv_sec) * nanosPerSecond + usage.ru_utime.tv_usec * 1000;
    result.systemCpu =
        static_cast<Nanos>(usage.ru_stime.tv_sec) * nanosPerSecond + usage.ru_stime.tv_usec * 1000;
    result.maxResidentKb = usage.ru_maxrss;
    result.frames = cutFrames(output, chunks, origin);
    // When the sequence never appears, givenBack keeps its initial value.
    if (const std::size_t end = output.rfind(giveBack); end != std::string::npos) {
        result.givenBack = chunkTime(chunks, end) - origin;
    }
    result.outputBytes = output.size();
    return result;
}

// Writes a result as lines of a keyword and its numbers, for parseResult to read back. The
// keywords and the order of the fields must be changed in both together.
std::string resultText(const PtyRunResult& result) {
    std::ostringstream out;
    out << "status " << result.status << "\nusage " << result.userCpu << ' ' << result.systemCpu << ' '
        << result.maxResidentKb << "\nend " << result.givenBack << ' ' << result.outputBytes << '\n';
    for (const PtyFrame& frame : result.frames)
        out << "frame " << frame.start << ' ' << frame.end << ' ' << frame.bytes << '\n';
    for (const CpuSample& sample : result.cpu) out << "cpu " << sample.at << ' ' << sample.cpu << '\n';
    for (const Nanos typed : result.keysTyped) out << "key " << typed << '\n';
    return out.str();
}

// Reads word by word, so line breaks carry no meaning. Repeated frame, cpu and key entries keep
// their order, and an entry that is absent leaves its default.
PtyRunResult parseResult(const std::string& text) {
    PtyRunResult result;
    std::istringstream in(text);
    for (std::string kind; in >> kind;) {
        if (kind == "status") {
            in >> result.status;
        } else if (kind == "usage") {
            in >> result.userCpu >> result.systemCpu >> result.maxResidentKb;
        } else if (kind == "end") {
            in >> result.givenBack >> result.outputBytes;
        } else if (kind == "frame") {
            PtyFrame frame{};
            in >> frame.start >> frame.end >> frame.bytes;
            result.frames.push_back(frame);
        } else if (kind == "cpu") {
            CpuSample sample{};
            in >> sample.at >> sample.cpu;
            result.cpu.push_back(sample);
        } else if (kind == "key") {
            Nanos typed = 0;
            in >> typed;
            result.keysTyped.push_back(typed);
        } else {
            throw std::runtime_error("unreadable run result: " + kind);
        }
    }
    return result;
}
