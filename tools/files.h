// Whole-file reads and writes for the content tools, failing with the file's name.
#pragma once

#include <string>

namespace pictools {

std::string readFile(const std::string& path);
// Writes through a temporary file next to `path` and renames it, so a failed run
// never leaves half a file for the build to pick up.
void writeFile(const std::string& path, const std::string& data);

}  // namespace pictools
