// A movie's catalogue of pictures as --export-pictures takes them: each drawn as the
// movie draws it, at its own target, on a page of blanks in attribute 7.
#pragma once

#include <span>
#include <vector>

#include "engine/pictures.h"
#include "platform/program/start.h"

std::vector<ExportedPicture> picturePages(std::span<const CataloguedPicture> pictures);
