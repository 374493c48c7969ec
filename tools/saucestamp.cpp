// saucestamp: ends a program file with 1Ah and a SAUCE00 record naming the movie,
// replacing a record stamped before so a rebuild or reinstall never adds a second.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/files.h"
#include "tools/picture.h"
#include "tools/sauce.h"

using namespace pictools;

namespace {

constexpr const char* usage =
    "usage: saucestamp FILE --title TITLE --author NAME --group NAME --date CCYYMMDD\n"
    "  stamps FILE as an executable (DataType 8, FileType 0); FileSize is its size unstamped.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string file = argv[1];
    SauceRecord record;
    record.dataType = 8;  // executable
    record.fileType = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* field = arg == "--title"    ? &record.title
                             : arg == "--author" ? &record.author
                             : arg == "--group"  ? &record.group
                             : arg == "--date"   ? &record.date
                                                 : nullptr;
        if (field == nullptr || i + 1 >= argc) {
            std::fprintf(stderr, "saucestamp: bad option %s\n%s", arg.c_str(), usage);
            return 2;
        }
        *field = argv[++i];
    }
    try {
        struct stat status {};
        if (stat(file.c_str(), &status) != 0) throw SourceError(file + ": " + std::strerror(errno));
        writeFile(file, stamped(readFile(file), record));
        // The rename in writeFile gives a new inode; the program must stay executable.
        if (chmod(file.c_str(), status.st_mode & 07777) != 0)
            throw SourceError(file + ": " + std::strerror(errno));
    } catch (const SourceError& error) {
        std::fprintf(stderr, "saucestamp: %s\n", error.what());
        return 1;
    }
    return 0;
}
