// Reading the tab-separated picture catalogue.
#include "tools/catalogue.h"

#include <charconv>
#include <sstream>

#include "tools/files.h"
#include "tools/picture.h"

namespace pictools {
namespace {

// Turns tab-separated catalogue text into rows and finds rows again by picture ID. readCatalogue
// takes each line that is neither blank nor a comment, splits it at its tabs, converts and checks
// the fields, and looks the ID up among the rows gathered so far. The first bad line ends the
// reading with a SourceError that names the file and line, so a caller gets a whole catalogue or
// none. findPicture hands out a pointer into the catalogue's own vector, which holds only while
// that vector is left unchanged.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Empty fields are kept, so a missing value cannot shift the later columns: two tabs in a row
    // yield an empty field between them.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        out.push_back(line.substr(start, tab - start));
    }
    out.push_back(line.substr(start));
    return out;
}

}  // namespace

Catalogue readCatalogue(const std::string& text, const std::string& file) {
    Catalogue catalogue{file, {}};
    std::istringstream in(text);
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // getline leaves the CR of a CRLF line in place; it would otherwise end up in the role and
        // keep a blank line from counting as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto fail = [&](const std::string& message) {
            throw SourceError(where(file, lineNumber) + message);
        };
        const std::vector<std::string> f = fields(line);
        if (f.size() != 7)
            fail(
                "expected 7 tab-separated fields: ID length target-row target-column first-row last-row role");
        const auto integer = [&](int index, int low, int high) {
            int value = 0;
            const std::string& s = f[index];
            // from_chars stops at the first character that is no digit, so the test on `end` is
            // what refuses "12x". An empty field comes back as an error.
            const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
            if (error != std::errc() || end != s.data() + s.size() || value < low || value > high) {
                fail("field " + std::to_string(index + 1) + " ('" + s + "') is not a number " +
                     std::to_string(low) + ".." + std::to_string(high));
            }
            return value;
        };
        // A braced list is evaluated left to right, so the leftmost bad number is the one
        // reported.
        CatalogueRow row{f[0],
                         integer(1, 1, 65535),
                         integer(2, 1, rows),
                         integer(3, 1, columns),
                         integer(4, 1, rows),
                         integer(5, 1, rows),
                         f[6]};
        if (row.id.empty()) fail("the ID is empty");
        // With target row 5, rows 5..9 pass, while 4..9 and 7..6 are refused.
        if (row.firstRow < row.targetRow || row.lastRow < row.firstRow) {
            fail("the rows drawn " + std::to_string(row.firstRow) + ".." + std::to_string(row.lastRow) +
                 " do not start at or below the target row");
        }
        if (findPicture(catalogue, row.id) != nullptr) fail(row.id + " is listed twice");
        catalogue.rows.push_back(row);
    }
    return catalogue;
}

Catalogue loadCatalogue(const std::string& path) { return readCatalogue(readFile(path), path); }

const CatalogueRow* findPicture(const Catalogue& catalogue, const std::string& id) {
    for (const CatalogueRow& row : catalogue.rows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace pictools
