// Output files written beside their target and renamed when complete.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw OutputError("an output file name is empty");
    // A file-size limit must come back as a write error (EFBIG), so that the temporary
    // file is removed and the reason told, not end the process where it stands.
    static const bool limitIsAnError = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)limitIsAnError;
    struct stat target;
    const bool exists = ::stat(path_.c_str(), &target) == 0;
    // A folder in the file's place would only refuse the rename at the very end.
    if (exists && S_ISDIR(target.st_mode)) throw OutputError("cannot write " + path_ + ": Is a directory");
    int fd = -1;
    if (exists && !S_ISREG(target.st_mode)) {
        // A device or a pipe (/dev/null, /dev/stdout, a FIFO) takes the bytes as they come:
        // renaming a file over it would replace the device node itself.
        fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } else {
        temporary_ = path_ + ".partial-XXXXXX";
        fd = mkostemp(temporary_.data(), O_CLOEXEC);
        if (fd < 0) temporary_.clear();
    }
    if (fd < 0) throw OutputError("cannot write " + path_ + ": " + std::strerror(errno));
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        fail("cannot write");
    }
    if (temporary_.empty()) return;
    // mkstemp makes the file private: give it the target's bits, or those an ordinary
    // open would.
    mode_t mode = target.st_mode & 07777;
    if (!exists) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) fail("cannot write");
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::fail(const char* what) {
    const std::string reason = std::strerror(errno);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    throw OutputError(std::string(what) + " " + path_ + ": " + reason);
}

void OutputFile::write(std::string_view bytes) {
    if (file_ == nullptr) throw OutputError("cannot write " + path_ + ": already closed");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        fail("cannot write");
    written_ += bytes.size();
}

bool OutputFile::writeWithin(std::string_view bytes, std::uint64_t limit) {
    if (written_ + bytes.size() > limit) return false;
    write(bytes);
    return true;
}

void OutputFile::commit() {
    if (file_ == nullptr) throw OutputError("cannot write " + path_ + ": already closed");
    if (std::fflush(file_) != 0 || std::ferror(file_)) fail("cannot write");
    // The data is on the disk before the name points at it, so a crash leaves the old
    // file or the new one, never an empty one.
    if (!temporary_.empty() && ::fsync(fileno(file_)) != 0) fail("cannot write");
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) fail("cannot write");
    if (!temporary_.empty() && std::rename(temporary_.c_str(), path_.c_str()) != 0) fail("cannot write");
    temporary_.clear();
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first, second;
    const bool firstExists = ::stat(a.c_str(), &first) == 0, secondExists = ::stat(b.c_str(), &second) == 0;
    if (firstExists || secondExists)
        return firstExists && secondExists && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // Neither is there yet: the same name once "." and ".." and links in the folders are resolved.
    std::error_code error;
    const std::filesystem::path firstPath =
        std::filesystem::weakly_canonical(std::filesystem::absolute(a), error);
    if (error) return false;
    return firstPath == std::filesystem::weakly_canonical(std::filesystem::absolute(b), error) && !error;
}

std::optional<std::string> inputNamedAsOutput(const std::string& output,
                                              const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (sameFile(input, output)) return input;
    }
    return std::nullopt;
}
