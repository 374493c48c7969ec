// Movie two's gallery: logos above row 23, the banner from row 23 down, no pause, and
// The Salt Cellar's advert pulsing white on green in a narrower bar.
#include "movies/quillhaven/gallery.h"

#include "movies/quillhaven/pictures.h"
#include "movies/quillhaven/texts.h"

namespace {

const CrunchedScreen logos[] = {M2_21, M2_22, M2_23, M2_24, M2_25, M2_26};

}  // namespace

const GalleryConfig quillhavenGallery{
    .logos = logos,
    .galleryBottom = 22,
    .banner = M2_20,
    .bannerRow = 23,
    .pauseTenths = 0,
    .tickerLines = tickerLines,
    .barWidth = 55,
    .brightAttribute = 47,
    .dimAttribute = 42,
    .midAttribute = 39,
    .hiddenAttribute = 34,
};
