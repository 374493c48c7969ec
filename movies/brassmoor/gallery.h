// Movie one's logo gallery: its three logos, the key-help banner and the ticker.
#pragma once

#include "engine/gallery.h"

extern const GalleryConfig brassmoorGallery;
