// Whole-file reads and writes for the content tools.
#include "tools/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/output_file.h"
#include "tools/picture.h"

namespace pictools {

// Moves whole files in and out as byte strings, and turns failures into the tools' own exceptions.
// An unreadable or unwritable file gives a SourceError; an output that is also an input gives a
// SameFileError, a check to make before writing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot read: " + std::strerror(errno));
    std::ostringstream data;
    // An empty file sets the fail bit on `data` only, and the result is still an empty string.
    data << in.rdbuf();
    return data.str();
}

void writeFile(const std::string& path, const std::string& data) {
    try {
        OutputFile file(path);
        file.write(data);
        file.commit();
    } catch (const OutputError& error) {
        throw SourceError(error.what());
    }
}

void refuseInputAsOutput(const std::string& output, const std::vector<std::string>& inputs) {
    if (const auto input = inputNamedAsOutput(output, inputs))
        throw SameFileError(output + ": the output is also an input (" + *input + ")");
}

}  // namespace pictools
