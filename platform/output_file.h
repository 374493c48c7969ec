// An output file that appears under its name only when complete: written to a
// temporary file beside the target and renamed at the end; never a partial file.
// A device or a pipe named as the target is written directly.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

// A destination that cannot be written (exit code 1, with this one-line message).
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OutputFile {
public:
    explicit OutputFile(std::string path);  // throws OutputError
    ~OutputFile();                          // an uncommitted file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);  // throws OutputError (disk full, ...)
    void write(const void* bytes, std::size_t size) { write({static_cast<const char*>(bytes), size}); }
    std::FILE* stream() { return file_; }  // for libraries that write through stdio
    void commit();                         // flush, close, rename; throws OutputError
    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(const char* what);
    std::string path_, temporary_;
    std::FILE* file_ = nullptr;
};
