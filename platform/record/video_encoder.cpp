// Starting, feeding and reaping ffmpeg. It is started from an argument list (no shell),
// in a process group of its own so that a Ctrl+C at the terminal reaches only this
// program, which then finishes the video in order.
#include "platform/record/video_encoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/adapter.h"
#include "platform/output_file.h"
#include "platform/record/timed_frames.h"

extern char** environ;

namespace {

// The child writes the video to descriptor 3, a new opening of the caller's file, so
// that containers which go back to patch their headers (MP4, Matroska) can seek in it.
constexpr int outputDescriptor = 3;
constexpr const char* outputPath = "/dev/fd/3";

// Writing into a pipe whose reader has gone raises SIGPIPE, which would end the program
// before it could say why; while this lives, the write fails with EPIPE instead.
class SigpipeBlocked {
public:
    SigpipeBlocked() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigpipeBlocked() {
        const timespec noWait{};
        while (sigtimedwait(&pipe_, nullptr, &noWait) > 0) {}
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    sigset_t pipe_, previous_;
};

struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup(int input, int output, int log) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        // Nothing of the program's own: its standard output may be the terminal it draws on.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output, outputDescriptor);
        posix_spawnattr_init(&attributes);
        sigset_t none, reset;
        sigemptyset(&none);
        sigemptyset(&reset);
        for (const int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&reset, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &reset);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The size a process without privileges may give a pipe; 0 where the system does not say.
int largestPipe() {
    std::ifstream limit("/proc/sys/fs/pipe-max-size");
    int bytes = 0;
    return limit >> bytes ? bytes : 0;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

VideoEncoder::VideoEncoder(
    std::string target, int width, int height, const VideoEncoding& encoding, std::FILE* output)
    : target_(std::move(target)), log_(std::tmpfile(), std::fclose) {
    int pipeEnds[2];
    // The log reaches ffmpeg as its stderr and nothing else that the program starts.
    if (!log_ || fcntl(fileno(log_.get()), F_SETFD, FD_CLOEXEC) != 0 || pipe2(pipeEnds, O_CLOEXEC) != 0)
        fail(std::string("cannot start ffmpeg: ") + std::strerror(errno));
    const std::string rate = std::to_string(VideoAdapter::frameRateMilliHz) + "/1000";
    // -xerror: without it ffmpeg reports a failed write of the file's end (a full disk)
    // and still exits with success. The frames keep their own times (passthrough): a still
    // screen is one frame, however long it stands.
    std::vector<std::string> arguments = {"ffmpeg",
                                          "-hide_banner",
                                          "-nostats",
                                          "-loglevel",
                                          "error",
                                          "-xerror",
                                          "-y",
                                          "-f",
                                          "matroska",
                                          "-i",
                                          "pipe:0",
                                          "-fps_mode",
                                          "passthrough",
                                          "-r",
                                          rate,
                                          "-enc_time_base",
                                          "-1"};
    arguments.insert(arguments.end(), encoding.arguments.begin(), encoding.arguments.end());
    arguments.push_back(outputPath);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const SpawnSetup setup(pipeEnds[0], fileno(output), fileno(log_.get()));
    const int spawned =
        posix_spawnp(&child_, "ffmpeg", &setup.actions, &setup.attributes, argv.data(), environ);
    ::close(pipeEnds[0]);
    input_ = pipeEnds[1];
    if (spawned != 0) {
        child_ = -1;
        fail(spawned == ENOENT ? "ffmpeg was not found (--video needs it installed)"
                               : std::string("cannot start ffmpeg: ") + std::strerror(spawned));
    }
    // Room for a whole frame, so that ffmpeg encodes one while the next is drawn; else as
    // much as a process without privileges may have (a megabyte by default), still
    // sixteen times fewer turns between the two than the default 64 KiB.
    if (fcntl(input_, F_SETPIPE_SZ, width * height * 3 + 4096) < 0) {
        const int largest = largestPipe();
        if (largest > 0) fcntl(input_, F_SETPIPE_SZ, largest);
    }
    pipeBytes_ = std::max(fcntl(input_, F_GETPIPE_SZ), 0);
    send(timedFramesHeader(width, height, encoding.layout), Handing::copied);
}

VideoEncoder::~VideoEncoder() {
    if (input_ >= 0) ::close(input_);
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitForChild();
    }
}

void VideoEncoder::fail(const std::string& reason) {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    if (child_ > 0) kill(child_, SIGKILL);
    waitForChild();
    throw OutputError("cannot write " + target_ + ": " + reason);
}

int VideoEncoder::waitForChild() {
    int status = 0;
    if (child_ <= 0) return status;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {}
    child_ = -1;
    return status;
}

std::string VideoEncoder::ffmpegReason(int status) const {
    std::string log;
    std::rewind(log_.get());
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, log_.get())) > 0;) log.append(buffer, n);
    // The first line says what went wrong; the ones after it are consequences.
    const std::size_t end = log.find('\n');
    std::string line = log.substr(0, end);
    if (!line.empty()) return "ffmpeg: " + replaceAll(line, outputPath, target_);
    if (WIFSIGNALED(status)) return "ffmpeg ended by signal " + std::to_string(WTERMSIG(status));
    return "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status));
}

// The pixels are handed to the pipe by reference (vmsplice), not copied into it: the
// kernel then copies them once, out to ffmpeg, and allocates no pages of its own for
// them. Their buffer stays the pipe's until ffmpeg has read it, so each frame is copied
// into the next buffer of a ring, one that comes round again only after more than a
// pipe's worth of frames has been handed on since: by then ffmpeg has read all of it.
void VideoEncoder::writeFrame(const std::uint8_t* pixels, std::size_t size, Micros start, Micros duration) {
    if (frames_.empty()) frames_.assign(pipeBytes_ / std::max<std::size_t>(size, 1) + 2, {});
    std::vector<std::uint8_t>& frame = frames_[nextFrame_];
    nextFrame_ = (nextFrame_ + 1) % frames_.size();
    frame.assign(pixels, pixels + size);
    send(timedFrameHead(start, duration, size), Handing::copied);
    send({reinterpret_cast<const char*>(frame.data()), size}, Handing::byReference);
}

void VideoEncoder::send(std::string_view bytes, Handing handing) {
    if (input_ < 0) throw OutputError("cannot write " + target_ + ": the video is already closed");
    const SigpipeBlocked blocked;
    while (!bytes.empty()) {
        iovec piece{const_cast<char*>(bytes.data()), bytes.size()};
        const ssize_t written = handing == Handing::byReference ? ::vmsplice(input_, &piece, 1, 0)
                                                                : ::write(input_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno != EPIPE) fail(std::strerror(errno));
            ::close(input_);
            input_ = -1;
            const int status = waitForChild();
            fail(ffmpegReason(status));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void VideoEncoder::finish() {
    if (input_ < 0) throw OutputError("cannot write " + target_ + ": the video is already closed");
    ::close(input_);
    input_ = -1;
    const int status = waitForChild();
    // An error ffmpeg printed is a failure even if it exits with success.
    struct stat log {};
    const bool logged = fstat(fileno(log_.get()), &log) == 0 && log.st_size > 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || logged) fail(ffmpegReason(status));
}
