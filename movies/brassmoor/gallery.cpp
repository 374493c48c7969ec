// Movie one's gallery: logos above row 22, the banner from row 22 down, a second's dark
// pause first, and The Salt Cellar's advert pulsing white on magenta.
#include "movies/brassmoor/gallery.h"

#include "movies/brassmoor/pictures.h"
#include "movies/brassmoor/texts.h"

namespace {

const CrunchedScreen logos[] = {M1_21, M1_22, M1_23};

}  // namespace

const GalleryConfig brassmoorGallery{
    .logos = logos,
    .galleryBottom = 21,
    .banner = M1_20,
    .bannerRow = 22,
    .pauseTenths = 10,
    .tickerLines = tickerLines,
    .barWidth = 70,
    .brightAttribute = 95,
    .dimAttribute = 88,
    .midAttribute = 87,
    .hiddenAttribute = 85,
};
