// Each picture decoded onto a page of its own, the movie's page left as it was.
#include "movies/picture_pages.h"

std::vector<ExportedPicture> picturePages(std::span<const CataloguedPicture> pictures) {
    std::vector<ExportedPicture> pages;
    std::uint8_t* const screen = cellMemory;
    for (const CataloguedPicture& entry : pictures) {
        ExportedPicture& exported = pages.emplace_back(ExportedPicture{entry.id, entry.role, {}});
        for (std::size_t i = 0; i < exported.page.size(); i += 2) {
            exported.page[i] = ' ';
            exported.page[i + 1] = 0x07;
        }
        cellMemory = exported.page.data();
        uncrunch(*entry.picture, entry.target);
    }
    cellMemory = screen;
    return pages;
}
