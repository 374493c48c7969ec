// Whole-file reads and writes for the content tools, failing with the file's name.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pictools {

std::string readFile(const std::string& path);
// Writes through the programs' output writer: the file appears whole or not at all, a
// device or pipe is written into, an existing file keeps its permission bits. Throws
// SourceError.
void writeFile(const std::string& path, const std::string& data);

// An output that names one of the tool's inputs, or another of its outputs (exit code 2).
struct SameFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Throws SameFileError when `output` is one of `inputs` (the same file, by any name).
void refuseInputAsOutput(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace pictools
