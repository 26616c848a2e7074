// Rings and caged birds.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "level/bird_shapes.h"
#include "level/parse/places.h"
#include "level/parse/readers.h"

namespace puffmere::parse {
namespace {

// The health applies to both ways of writing a ring, but `side` only to an outline; a plain
// rectangle brings its own rows and columns.
struct RingKind {
    int side;
    int health;
};

// Ring numbers start at 1, so ring 3 is the last entry: 3 by 3 cells with a health of 9.
constexpr std::array<RingKind, 3> ringKinds{{{2, 6}, {2, 11}, {3, 9}}};

// A larger number in the size list is not a row count but the code of an outline.
constexpr int largestPlainSize = 99;

// Where a ring or bird stands, and either its outline or its plain size.
struct Placement {
    CellPos anchor;
    int number = 0;  // of the outline; for a plain rectangle its rows, which also choose its look
    bool isOutline = false;
    // Filled for an outline as well, where it is not used.
    int columns = 0;
};

// Rings and birds are described by four lists that differ only in their names' first word.
struct PlacementLists {
    // With the prefix "Ring" the names are "RingBlockX", "RingBlockY" and so on. X holds the rows
    // and Y the columns, not the other way round.
    PlacementLists(const Element& root, const std::string& prefix)
        : anchorRows(root[prefix + "BlockX"]),
          anchorColumns(root[prefix + "BlockY"]),
          sizeRows(root[prefix + "SizeRow"]),
          sizeColumns(root[prefix + "SizeCol"]) {}

    // A single list is enough, so that a half-written description is read and checked instead of
    // being skipped.
    bool anyPresent() const { return anchorRows || anchorColumns || sizeRows || sizeColumns; }

    Element anchorRows, anchorColumns, sizeRows, sizeColumns;
};

// The four lists are read side by side with one index, so each must be as long as the list of
// anchor rows.
std::vector<int> exactly(std::size_t count, const Element& list) {
    std::vector<int> values = list.integers();
    if (values.size() != count) list.fail(fmt::format("needs {} items but has {}", count, values.size()));
    return values;
}

// An outline is written as "10" followed by its number.
int outlineNumber(int code) { return parseInt(std::to_string(code).substr(2)).value_or(0); }

std::vector<Placement> readPlacements(const PlacementLists& lists, const BoardLayout& board) {
    const std::vector<int> rows = lists.anchorRows.integers();
    const std::vector<int> columns = exactly(rows.size(), lists.anchorColumns);
    const std::vector<int> sizes = exactly(rows.size(), lists.sizeRows);
    const std::vector<int> widths = exactly(rows.size(), lists.sizeColumns);

    std::vector<Placement> placements;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Code 103 is above 99, and dropping its first two digits leaves outline 3. Code 100
        // leaves 0, which is no ring.
        const bool isOutline = sizes[i] > largestPlainSize;
        // Only a plain size uses the width, so an outline may carry any number there.
        if (!isOutline && widths[i] < 1) lists.sizeColumns.fail("a plain size needs at least one column");
        placements.push_back({onBoard(board, {rows[i], columns[i]}, lists.anchorRows),
                              isOutline ? outlineNumber(sizes[i]) : sizes[i], isOutline, widths[i]});
    }
    return placements;
}

// In a plain ring the row count is also the ring's number. Two rows by four columns make ring 2
// with health 11 on a 2 by 4 rectangle, while code 102 makes the same ring on its own 2 by 2
// square.
RingSetup CustomRinggg(const Placement& place, const BoardLayout& board, const Element& source) {
    // The number comes straight from the document and must be checked before it is used as an
    // index.
    if (place.number < 1 || place.number > std::ssize(ringKinds)) {
        source.fail(fmt::format("there is no ring {}", place.number));
    }
    const RingKind kind = ringKinds[static_cast<std::size_t>(place.number - 1)];
    return {place.number, kind.health,
            place.isOutline ? clippedRectangle(board, place.anchor, kind.side, kind.side)
                            : clippedRectangle(board, place.anchor, place.number, place.columns)};
}

BirdSetup CustomPrincess(const Placement& place, bool flip, const BoardLayout& board, const Element& source) {
    if (!isBirdShape(place.number)) source.fail(fmt::format("there is no bird {}", place.number));
    const BirdShape& shape = birdShape(place.number);

    // A flip asked for a shape that cannot be mirrored is ignored without an error. The flip is
    // only recorded and does not move the cells below.
    BirdSetup bird{place.number, flip && shape.canMirror, {}};
    if (place.isOutline) {
        for (const BirdShape::Cell& cell : shape.cells) {
            // An outline may hang over the edge; its cells outside the board are left out, and the
            // rest keep their order.
            if (board.contains(place.anchor + cell.offset)) bird.cells.push_back(place.anchor + cell.offset);
        }
    } else {
        bird.cells = clippedRectangle(board, place.anchor, place.number, place.columns);
    }
    // `centre.cell` is an index into the bird's cells, so a centre at index 4 needs at least five
    // cells after clipping.
    if (bird.cells.size() <= shape.centre.cell) {
        source.fail(fmt::format("bird {} needs at least {} cells on the board", place.number, shape.centre.cell + 1));
    }
    return bird;
}

void readBirds(const Element& root, const PlacementLists& lists, const BoardLayout& board, CageSettings& cages) {
    const std::vector<Placement> placements = readPlacements(lists, board);
    const Element flipList = root["PrincessFlip"];
    const std::vector<bool> flips =
        flipList ? flipList.booleans(placements.size()) : std::vector(placements.size(), false);
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // Errors name the size list because the bird's number comes from there.
        cages.birds.push_back(CustomPrincess(placements[i], flips[i], board, lists.sizeRows));
    }
    cages.fillPrincess = root["FillPrincess"].boolean();
    cages.doubleLayerPrincess = root["DoubleLayer"].boolean();
    // Without this element the default of CageSettings stays.
    if (const Element counts = root["IsPrincessObj"]) cages.isPrincessObjective = counts.boolean();
}

}  // namespace

CageSettings readCages(const Element& root, const BoardLayout& board, bool hasBirds, bool hasBoss) {
    CageSettings cages;
    // Rings have no objective flag to ask for, so the presence of their lists decides.
    if (const PlacementLists rings(root, "Ring"); rings.anyPresent()) {
        for (const Placement& place : readPlacements(rings, board)) {
            cages.rings.push_back(CustomRinggg(place, board, rings.sizeRows));
        }
    }

    const PlacementLists birds(root, "Princess");
    if (hasBirds) {
        readBirds(root, birds, board, cages);
        // In a boss level birds are never the goal. This must follow readBirds, which may have
        // just set the flag from the document.
        if (hasBoss) cages.isPrincessObjective = false;
    } else if (birds.sizeRows) {
        // Sizes for birds without the flag are refused, so that a level does not quietly lose
        // them.
        birds.sizeRows.fail("birds need their flag in Objectives");
    }
    return cages;
}

}  // namespace puffmere::parse
