// artconv: exports an art source as an .ans or .bin file for ANSI art editors and
// viewers, and imports one back as an art source.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_text.h"
#include "tools/ansi.h"
#include "tools/artsource.h"
#include "tools/binscreen.h"
#include "tools/catalogue.h"
#include "tools/compile.h"
#include "tools/crunch.h"
#include "tools/files.h"
#include "tools/import.h"

using namespace pictools;

namespace {

// Converts between art sources and the .ans and .bin formats from the command line. main parses
// the options, then hands over to exportArt or importArt, which choose the format by file
// extension. An import reads a screen, fills in missing options from the catalogue, cuts out the
// picture and writes it as a source, then prints notes, the crunched size and any catalogue
// problems. The exit code is 0 on success, 1 for a source error, and 2 for wrong usage or an
// output that would overwrite an input.
constexpr const char* usage =
    "usage: artconv export FILE.art OUT.ans|OUT.bin [--author NAME] [--group NAME]\n"
    "       artconv import IN.ans|IN.bin OUT.art --id ID [--target ROW COLUMN] [--length BYTES]\n"
    "                      [--catalogue CATALOGUE.tsv] [--trim]\n"
    "  import takes the target and length from the catalogue row of ID (by default the\n"
    "  catalogue.tsv beside OUT.art) unless given; --trim leaves the blank ends of rows\n"
    "  (spaces on black) untouched.\n";

// Keeps the dot and the case of the path.
std::string extension(const std::string& path) { return std::filesystem::path(path).extension().string(); }

int exportArt(const std::string& in,
              const std::string& out,
              const std::string& author,
              const std::string& group) {
    // Comes before any reading or writing, so a refused call leaves the files as they were.
    refuseInputAsOutput(out, {in});
    const Picture picture = loadArt(in);
    if (extension(out) == ".ans") {
        SauceRecord sauce;
        sauce.title = picture.id;
        sauce.author = author;
        sauce.group = group;
        sauce.date = todayAsSauceDate();
        writeFile(out, writeAns(picture, sauce));
    } else if (extension(out) == ".bin") {
        writeFile(out, writeBin(picture));
    } else {
        printLine(stderr, "artconv: " + out + ": the output is .ans or .bin");
        return 2;
    }
    return 0;
}

int importArt(const std::string& in,
              const std::string& out,
              ImportOptions options,
              std::string cataloguePath) {
    // With "art/logo.art" this is "art/catalogue.tsv"; with a bare "logo.art" it is
    // "catalogue.tsv" in the working directory.
    if (cataloguePath.empty())
        cataloguePath = (std::filesystem::path(out).parent_path() / "catalogue.tsv").string();
    // The catalogue is an input too, so the output must not replace it.
    refuseInputAsOutput(out, {in, cataloguePath});
    const std::string data = readFile(in);
    Screen screen;
    if (extension(in) == ".ans") {
        screen = readAns(data, in);
    } else if (extension(in) == ".bin") {
        screen = readBin(data, in);
    } else {
        printLine(stderr, "artconv: " + in + ": the input is .ans or .bin");
        return 2;
    }
    std::optional<Catalogue> catalogue;
    // A catalogue that does not exist is no error: the import then relies on the command line and
    // skips the catalogue check at the end.
    if (std::filesystem::exists(cataloguePath)) catalogue = loadCatalogue(cataloguePath);
    // `entry` is null without a catalogue or without a row for the ID.
    if (const CatalogueRow* entry = catalogue ? findPicture(*catalogue, options.id) : nullptr) {
        // Values from the command line win, and each gap is filled on its own: with --length
        // alone, the target still comes from the catalogue.
        if (!options.targetRow) options.targetRow = entry->targetRow;
        if (!options.targetColumn) options.targetColumn = entry->targetColumn;
        if (!options.length) options.length = entry->length;
    }
    std::vector<std::string> notes;
    const Picture picture = importScreen(screen, options, notes);
    // The source text is built before writeFile is called, so a picture that writeArt rejects does
    // not touch the output file.
    writeFile(
        out,
        writeArt(picture, options.id + ": imported from " + std::filesystem::path(in).filename().string()));
    for (const std::string& note : notes) printLine(stdout, in + ": " + note);
    const SizeWindow window = sizeWindow(static_cast<std::size_t>(picture.length));
    printLine(stdout,
              out + ": " + picture.id + ", best " + std::to_string(crunch(picture).bytes.size()) +
                  " bytes, window [" + std::to_string(window.low) + ", " + std::to_string(window.high) + "]");
    if (catalogue) {
        // Problems are reported only; the source is already written and the exit code stays 0.
        for (const std::string& problem : catalogueProblems(picture, *catalogue, out))
            printLine(stdout, problem);
    }
    return 0;
}

// Takes the whole text or nothing: for "12x" stoi stops at index 2, where the 'x' is not the
// terminator, so there is no value. Text without digits and numbers too large for int make stoi
// throw, which gives the same result.
std::optional<int> number(const char* text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (text[used] != '\0') return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string command = argv[1], in = argv[2], out = argv[3];
    std::string author, group, catalogue;
    ImportOptions options;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        // Whether `values` more arguments follow the option. With too few, the option matches no
        // branch and is reported as bad.
        const auto has = [&](int values) { return i + values < argc; };
        if (arg == "--author" && has(1)) {
            author = argv[++i];
        } else if (arg == "--group" && has(1)) {
            group = argv[++i];
        } else if (arg == "--id" && has(1)) {
            options.id = argv[++i];
        } else if (arg == "--catalogue" && has(1)) {
            catalogue = argv[++i];
        } else if (arg == "--trim") {
            options.trim = true;
        } else if (arg == "--length" && has(1) && number(argv[i + 1])) {
            // The number is tested before `i` moves, so a malformed one ends in the bad option
            // branch too.
            options.length = number(argv[++i]);
        } else if (arg == "--target" && has(2) && number(argv[i + 1]) && number(argv[i + 2])) {
            options.targetRow = number(argv[++i]);
            options.targetColumn = number(argv[++i]);
        } else {
            printLine(stderr, "artconv: bad option " + arg);
            std::fputs(usage, stderr);
            return 2;
        }
    }
    try {
        if (command == "export") return exportArt(in, out, author, group);
        // An import without --id falls through to the usage text, as an unknown command does.
        if (command == "import" && !options.id.empty()) return importArt(in, out, options, catalogue);
    } catch (const SameFileError& error) {
        printLine(stderr, std::string("artconv: ") + error.what());
        return 2;
    } catch (const SourceError& error) {
        printLine(stderr, error.what());
        return 1;
    }
    std::fputs(usage, stderr);
    return 2;
}
