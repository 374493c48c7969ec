// fontc: lays glyph sources over the ROM font and writes the result as a generated C++
// font table of 4096 bytes, named as the engine declares it.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/adapter.h"
#include "platform/message_text.h"
#include "platform/output_file.h"
#include "tools/fontc_output.h"
#include "tools/fontc_source.h"

// Runs the font compiler from the command line: it checks the arguments, lays the sources over the
// ROM font in the order given, and writes the table as C++. Errors from all the sources are
// printed before it gives up, and the output is opened only when there are none, so a bad glyph
// leaves the previous table in place. Exit code 2 means a wrong command line, including an output
// that is also a source; 1 means a bad source or a failed write.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: fontc TABLE-NAME OUT.cpp SOURCE.font...\n"
                     "  later sources are laid over earlier ones; glyphs no source draws\n"
                     "  keep the ROM font's\n");
        return 2;
    }
    const std::string name = argv[1];
    const std::string outPath = argv[2];
    const std::vector<std::string> sources(argv + 3, argv + argc);
    if (const auto input = inputNamedAsOutput(outPath, sources)) {
        printLine(stderr, "fontc: " + outPath + ": the output is also an input (" + *input + ")");
        return 2;
    }

    FontTable table;
    const std::vector<FontSourceError> errors = compileFont(table, romFont, sources);
    for (const FontSourceError& e : errors) printLine(stderr, describe(e));
    if (!errors.empty()) return 1;

    try {
        OutputFile out(outPath);
        out.write(fontTableCpp(name, table, sources));
        out.commit();
    } catch (const OutputError& error) {
        printLine(stderr, std::string("fontc: ") + error.what());
        return 1;
    }
    return 0;
}
