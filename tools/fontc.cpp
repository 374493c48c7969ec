// fontc: lays glyph sources over the ROM font and writes the result as a generated C++
// font table of 4096 bytes, named as the engine declares it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/adapter.h"
#include "tools/fontc_output.h"
#include "tools/fontc_source.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: fontc TABLE-NAME OUT.cpp SOURCE.font...\n"
                     "  later sources are laid over earlier ones; glyphs no source draws\n"
                     "  keep the ROM font's\n");
        return 2;
    }
    const std::string name = argv[1];
    const std::filesystem::path outPath = argv[2];
    const std::vector<std::string> sources(argv + 3, argv + argc);

    FontTable table;
    const std::vector<FontSourceError> errors = compileFont(table, romFont, sources);
    for (const FontSourceError& e : errors) std::fprintf(stderr, "%s\n", describe(e).c_str());
    if (!errors.empty()) return 1;

    // Written aside and renamed, so that a failed run never leaves a half table that
    // looks newer than its sources.
    std::filesystem::path partial = outPath;
    partial += ".partial";
    {
        std::ofstream out(partial);
        out << fontTableCpp(name, table, sources);
        if (!out.flush()) {
            std::fprintf(stderr, "fontc: cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, outPath, ec);
    if (ec) {
        std::fprintf(stderr, "fontc: cannot write %s: %s\n", outPath.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
