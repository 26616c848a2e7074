/*
 * Holds the fixed catalogue of bird shapes and answers which glass and which picture slice belong
 * to a cell. outline() builds each entry by pairing a string of cell offsets with a list of
 * glasses. The order of the cells ties everything together: a position passed to glassAt() or
 * sliceAt() is an index into it, and a slice number is such an index plus one.
 */
#include "level/bird_shapes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace puffmere {
namespace {

// These name the canMirror argument in the catalogue. A lopsided shape ignores a request for
// mirroring in sliceAt().
constexpr bool symmetric = true;
constexpr bool lopsided = false;

// `offsets` holds a row digit and a column digit for each cell, with a blank between two cells.
BirdShape outline(std::string_view offsets, std::initializer_list<int> glasses, bool canMirror,
                  BirdShape::Centre centre) {
    constexpr std::size_t stride = 3;
    BirdShape shape{{}, canMirror, centre};
    for (const int glass : glasses) {
        // Each cell takes three characters, so the third one starts at character 6. The glasses
        // set the number of cells: too few offsets throw std::out_of_range, and surplus ones are
        // ignored.
        const std::string_view digits = offsets.substr(shape.cells.size() * stride);
        shape.cells.push_back({{digits.at(0) - '0', digits.at(1) - '0'}, glass});
    }
    return shape;
}

}  // namespace

// Ids count from 1 and follow the order of the catalogue, so a new shape belongs at the end; one
// put in between would renumber those after it. The catalogue is built on the first call, and the
// reference stays valid from then on.
const BirdShape& birdShape(int id) {
    // 11 and 17, and 12 and 16, are the same outlines around different pictures.
    static const std::array<BirdShape, birdShapeCount> catalogue{
        /*  1 */ outline("00 01 10 11", {2, 3, 4, 5}, symmetric, {0, 1, -1}),
        /*  2 */ outline("01 10 11 12 21", {17, 10, 11, 12, 1}, symmetric, {2, 0, 0}),
        /*  3 */ outline("02 11 12 13 20 21 22 23 24", {17, 2, 11, 3, 10, 13, 13, 13, 12}, symmetric, {2, 0, 0}),
        /*  4 */ outline("00 01 02", {10, 7, 12}, symmetric, {1, 0, 0}),
        /*  5 */ outline("00 10 20", {17, 6, 1}, symmetric, {1, 0, 0}),
        /*  6 */ outline("00 01 02 10 11 12", {2, 14, 3, 4, 13, 5}, symmetric, {1, 0, -1}),
        /*  7 */ outline("00 01 10 11 20 21", {2, 3, 15, 16, 4, 5}, symmetric, {2, 1, 0}),
        /*  8 */ outline("01 10 11 20 21 31", {17, 2, 16, 4, 16, 1}, lopsided, {1, 1, -1}),
        /*  9 */ outline("02 10 11 12 13 14 22 32 42", {17, 10, 7, 11, 7, 12, 6, 6, 1}, symmetric, {3, 0, 0}),
        /* 10 */ outline("00 03 10 11 12 13", {17, 17, 4, 7, 7, 5}, symmetric, {3, 1, 1}),
        /* 11 */ outline("00 10 11", {17, 4, 12}, lopsided, {0, 1, -1}),
        /* 12 */ outline("01 10 11", {17, 10, 5}, lopsided, {1, 1, 1}),
        /* 13 */
        outline("01 02 10 11 12 13 21 22 30 31 32 33 41 42", {2, 3, 10, 11, 11, 12, 15, 16, 10, 11, 11, 12, 4, 5},
                symmetric, {6, 1, 0}),
        /* 14 */
        outline("00 01 02 03 04 10 11 12 13 14 20 21 22 23 24 31 32 33",
                {2, 14, 14, 14, 3, 15, 11, 11, 11, 16, 4, 11, 11, 11, 5, 4, 13, 5}, symmetric, {7, 0, -1}),
        /* 15 */ outline("01 11 20 21 22 31", {17, 6, 10, 11, 12, 1}, symmetric, {1, 0, -1}),
        /* 16 */ outline("01 11 10", {17, 5, 10}, lopsided, {1, -1, 1}),
        /* 17 */ outline("00 10 11", {17, 4, 12}, lopsided, {0, 1, -1}),
        /* 18 */ outline("00 10 11 20 21 30", {17, 15, 3, 15, 5, 1}, lopsided, {1, 1, -1}),
        /* 19 */ outline("00 10", {17, 1}, symmetric, {0, 0, -1}),
        /* 20 */ outline("00 10 11 20 21 22", {17, 15, 3, 4, 13, 12}, lopsided, {2, 0, 0}),
        /* 21 */ outline("02 10 11 12 13 14 22", {17, 10, 7, 11, 7, 12, 1}, symmetric, {3, 0, 0}),
        /* 22 */ outline("01 10 11 12 20 22", {17, 2, 13, 3, 1, 1}, symmetric, {2, 0, 0}),
        /* 23 */
        outline("00 02 10 11 12 21 30 31 32 40 42", {17, 17, 4, 14, 5, 6, 2, 13, 3, 1, 1}, symmetric, {5, 0, 0}),
        /* 24 */
        outline("02 11 12 13 20 21 22 23 24 31 32 33 42", {17, 2, 11, 3, 10, 11, 11, 11, 12, 4, 11, 5, 1}, symmetric,
                {6, 0, 0}),
        /* 25 */ outline("02 11 12 20 21 22", {17, 2, 16, 10, 13, 5}, lopsided, {1, 0, 0}),
    };
    // An id of 0 or below wraps to a huge index, so at() throws for it just as for one past the
    // end.
    return catalogue.at(static_cast<std::size_t>(id - 1));
}

// A position past the end gives the last cell's glass. The shape needs at least one cell, as
// size() - 1 would wrap around on none.
int BirdShape::glassAt(std::size_t position) const { return cells[std::min(position, cells.size() - 1)].glass; }

int BirdShape::sliceAt(std::size_t position, bool mirrored) const {
    auto shown = cells.begin() + static_cast<std::ptrdiff_t>(std::min(position, cells.size() - 1));
    if (mirrored && canMirror) {
        const int lastColumn =
            std::ranges::max(cells, {}, [](const Cell& cell) { return cell.offset.column; }).offset.column;
        // Finds the cell opposite in the same row. In shape 3 the last column is 4, so position 1,
        // at row 1 and column 1, leads to column 3, which is index 3 and slice 4; unmirrored it is
        // slice 2. This relies on columns starting at 0 and on a symmetric outline holding the
        // opposite of each of its cells, since a failed search would give a number one past the
        // last slice.
        shown = std::ranges::find(cells, CellPos{shown->offset.row, lastColumn - shown->offset.column}, &Cell::offset);
    }
    return static_cast<int>(shown - cells.begin()) + 1;
}

}  // namespace puffmere
