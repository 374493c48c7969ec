// The one writer of every output file, the programs' and the tools': a file appears
// under its name only when complete, and nothing else on the disk is touched.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A destination that cannot be written (exit code 1, with this one-line message).
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A regular file is written to a fresh temporary file beside it (mkstemp: never through a
// link planted there) and renamed over it after a complete write and fsync; an existing
// file keeps its permission bits. A device or a pipe named as the target is written into,
// never replaced. Any failure, or destruction before `commit`, leaves nothing behind.
class OutputFile {
public:
    explicit OutputFile(std::string path);  // throws OutputError
    ~OutputFile();                          // an uncommitted file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);  // throws OutputError (disk full, ...)
    void write(const void* bytes, std::size_t size) { write({static_cast<const char*>(bytes), size}); }
    // Writes `bytes` whole if the file stays within `limit` bytes; false, writing nothing,
    // if it would not. Throws OutputError.
    bool writeWithin(std::string_view bytes, std::uint64_t limit);
    std::FILE* stream() { return file_; }  // for libraries that write through stdio
    void commit();                         // flush, sync, close, rename; throws OutputError
    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(const char* what);
    std::string path_, temporary_;
    std::FILE* file_ = nullptr;
    std::uint64_t written_ = 0;
};

// Whether both names are one file: the same device and inode, or, where neither exists
// yet, the same path once resolved. An input named as an output would be destroyed by
// writing it; two outputs into one file would spoil each other.
bool sameFile(const std::string& a, const std::string& b);
// The first of `inputs` that is the file `output` names, if any.
std::optional<std::string> inputNamedAsOutput(const std::string& output,
                                              const std::vector<std::string>& inputs);
