// Output files written beside their target and renamed when complete.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw OutputError("an output file name is empty");
    // A device or a pipe (/dev/null, /dev/stdout, a FIFO) takes the bytes as they come:
    // renaming a file over it would replace the device node itself.
    struct stat target;
    const bool exists = ::stat(path_.c_str(), &target) == 0;
    // A folder in the file's place would only refuse the rename at the very end.
    if (exists && S_ISDIR(target.st_mode)) throw OutputError("cannot write " + path_ + ": Is a directory");
    if (exists && !S_ISREG(target.st_mode)) {
        file_ = std::fopen(path_.c_str(), "wb");
        if (file_ == nullptr) throw OutputError("cannot write " + path_ + ": " + std::strerror(errno));
        return;
    }
    temporary_ = path_ + ".partial-XXXXXX";
    const int fd = mkstemp(temporary_.data());
    if (fd < 0) throw OutputError("cannot write " + path_ + ": " + std::strerror(errno));
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        fail("cannot write");
    }
    // mkstemp makes the file private; give it the permissions an ordinary open would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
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
}

void OutputFile::commit() {
    if (file_ == nullptr) throw OutputError("cannot write " + path_ + ": already closed");
    if (std::fflush(file_) != 0 || std::ferror(file_)) fail("cannot write");
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) fail("cannot write");
    if (!temporary_.empty() && std::rename(temporary_.c_str(), path_.c_str()) != 0) fail("cannot write");
    temporary_.clear();
}
