// saucestamp: ends a program file with 1Ah and a SAUCE00 record naming the movie,
// replacing a record stamped before so a rebuild or reinstall never adds a second.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/message_text.h"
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
            printLine(stderr, "saucestamp: bad option " + arg);
            std::fputs(usage, stderr);
            return 2;
        }
        *field = argv[++i];
    }
    if (!std::filesystem::is_regular_file(file)) {
        printLine(stderr, "saucestamp: " + file + ": not a program file");
        return 2;
    }
    try {
        // Stamped in place: the writer keeps the program's permission bits.
        writeFile(file, stamped(readFile(file), record));
    } catch (const SourceError& error) {
        printLine(stderr, std::string("saucestamp: ") + error.what());
        return 1;
    }
    return 0;
}
