// A movie's picture catalogue (art/catalogue.tsv): per picture its exact length, its
// target and the screen rows it draws.
#pragma once

#include <string>
#include <vector>

namespace pictools {

struct CatalogueRow {
    std::string id;
    int length = 0;
    int targetRow = 0, targetColumn = 0;
    int firstRow = 0, lastRow = 0;
    std::string role;
};

struct Catalogue {
    std::string file;
    std::vector<CatalogueRow> rows;  // in file order
};

Catalogue readCatalogue(const std::string& text, const std::string& file);
Catalogue loadCatalogue(const std::string& path);
const CatalogueRow* findPicture(const Catalogue& catalogue, const std::string& id);

}  // namespace pictools
