// Movie two's logo gallery: its six logos, the key-help banner and the ticker.
#pragma once

#include "engine/gallery.h"

extern const GalleryConfig quillhavenGallery;
