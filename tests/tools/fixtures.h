// Small pictures for the tool tests, written as rows of CP437 bytes in one attribute
// each, and a decoder run that gives back the screen a stream draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/picture.h"

struct FixtureRow {
    int row;
    std::string chars;
    std::uint8_t attribute;
};

inline pictools::Picture fixturePicture(int targetRow,
                                        int targetColumn,
                                        const std::vector<FixtureRow>& rows) {
    pictools::Picture picture;
    picture.id = "T-01";
    picture.targetRow = targetRow;
    picture.targetColumn = targetColumn;
    for (const FixtureRow& row : rows) {
        if (picture.rows.empty() || picture.rows.back().row != row.row)
            picture.rows.push_back({row.row, {}, 0});
        for (const char c : row.chars)
            picture.rows.back().cells.push_back({static_cast<std::uint8_t>(c), row.attribute});
    }
    return picture;
}
