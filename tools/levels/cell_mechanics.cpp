// The mechanics that belong to cells: floors, covers, cages, and the ways that pieces take.
#include <algorithm>

#include "level/bird_shapes.h"
#include "levels/mechanics.h"
#include "levels/motifs.h"

namespace puffmere::levels {
namespace {

// The progress from which jelly() may lay two layers; the mechanic itself stands in the list below
// with 14.
constexpr int doubleJellyDebut = 22;
constexpr int jamSourceDebut = 1261;

// The player's first moves need a few open rows.
Pattern coverArea(Draft& d, int count) {
    return area(d, count, [&](CellPos pos) { return d.at(pos).isVacant() && d.depthOf(pos) >= 2; });
}

// Replaces all the layers of the cell but carries its jelly over, so jelly that lies there already
// stays beneath the cover.
void cover(Draft& d, CellPos pos, Cover kind, int layers, bool holdsPiece) {
    CellLayers& cell = d.edit(pos).layers;
    cell = {kind, layers, cell.jellyLayers, holdsPiece};
}

// Layers come one at a time over the episodes after a cover's debut.
int layersKnown(const Draft& d, std::string_view name, int most) {
    constexpr int levelsPerLayer = 20;
    // With stone's debut at 12, progress 12 gives 2 layers, 32 gives 3 and 52 gives 4, as far as
    // `most` allows. A mechanic used before its debut can fall to 1 but not lower. `most` must be
    // at least 1 for the clamp to be valid.
    return std::clamp(2 + (d.progress - mechanic(name).debut) / levelsPerLayer, 1, most);
}

// Jelly may lie under stone, jam or wire as well as on an uncovered cell, but not under the other
// covers. The last test keeps it to cells where a match can be made, as jelly elsewhere could not
// be cleared.
bool takesJelly(const Draft& d, CellPos pos) {
    constexpr std::array covers{Cover::None, Cover::Stone, Cover::Jam, Cover::Wire};
    const DraftCell& cell = d.at(pos);
    return std::ranges::count(covers, cell.layers.cover) && !cell.caged && footingOf(cell.piece) != Footing::LetsPass &&
           cell.piece.kind != PieceKind::Rocket && canBeMatchedOn(d, pos);
}

void jelly(Draft& d) {
    const int most = d.progress >= doubleJellyDebut && d.pressure > 2 && d.random.chance(0.7f) ? 2 : 1;
    // Two-layer jelly asks for a smaller area, since each cell can take more work.
    const int count = most == 2 ? d.amount(10, 44) : d.amount(14, 60);
    for (const Spot spot : area(d, count, [&](CellPos pos) { return takesJelly(d, pos); })) {
        int& layers = d.edit(spot.pos).layers.jellyLayers;
        // Keeps the deeper of the two, so jelly that the cell holds already is never made thinner.
        layers = std::max(layers, spot.layers(most));
    }
    d.ask(Objective::Jelly);
}

void stone(Draft& d) {
    // Two limits apply: pressure allows 2 to 4 layers, with a 30% chance of one more but never
    // above 4, and layersKnown() then lowers that early in the campaign.
    const int most = layersKnown(d, "stone", std::min(4, d.byPressure(2, 4) + d.random.chance(0.3f)));
    // Drawn once for the whole board, so that all its stones agree on whether they hold pieces.
    const bool holdsPieces = d.random.chance(0.5f);
    for (const Spot spot : coverArea(d, d.amount(10, 28)))
        cover(d, spot.pos, Cover::Stone, spot.layers(most), holdsPieces);
    d.ask(Objective::Stone);
}

// A floor of stone from side to side, with an empty room below it that fills when the floor breaks.
void cellar(Draft& d) {
    // On 9 rows a draw of 3 makes row 6 the floor, and rows 7 and 8 the room below it.
    const int floor = d.rows() - d.random.range(3, 5);
    const int layers = d.byPressure(1, 3);
    // Tells whether pieces could get into a cell of the room without breaking the floor. It climbs
    // over the gaps above the cell: reaching the top of the board means an open way down, and a
    // balloon above or diagonally above counts as a way in too.
    const auto letsPiecesIn = [&](CellPos pos) {
        CellPos above = pos + CellPos{-1, 0};
        while (d.contains(above) && d.at(above).isGap()) --above.row;
        return !d.contains(above) || d.at(above).hasBalloon() || d.at(pos + CellPos{-1, -1}).hasBalloon() ||
               d.at(pos + CellPos{-1, 1}).hasBalloon();
    };
    for (const CellPos pos : d.cellsWhere([&](CellPos cell) { return cell.row >= floor; })) {
        if (pos.row > floor && !letsPiecesIn(pos)) {
            // A closed room cell starts without a piece, which is what leaves the room empty.
            d.edit(pos).layers.holdsPiece = false;
        } else if (pos.row == floor && d.depthOf(pos) < 2) {
            // A floor this near to the top would take up the open rows that the first moves need.
            throw NoRoom();
        } else {
            // Serves the floor, and also those room cells that pieces could enter, which would
            // otherwise fill before the floor breaks.
            cover(d, pos, Cover::Stone, layers, false);
        }
    }
}

void wire(Draft& d) {
    for (const Spot spot : coverArea(d, d.amount(8, 20))) cover(d, spot.pos, Cover::Wire, 1, true);
}

void bunches(Draft& d) {
    // The debut at 136 allows 2 layers, and a cap of 6 is first reached 80 levels later, at 216.
    const int most = layersKnown(d, "bunches", d.byPressure(3, 6));
    const Pattern pattern = coverArea(d, d.amount(6, 18));
    for (const Spot spot : pattern) cover(d, spot.pos, Cover::Layered, spot.layers(most), true);
    // The order counts the covered cells, not their layers.
    d.order(OrderId::LayeredCover, static_cast<int>(pattern.size()));
}

void clouds(Draft& d) {
    const int most = d.byPressure(2, 3);
    for (const Spot spot : coverArea(d, d.amount(8, 24))) cover(d, spot.pos, Cover::Cloud, spot.layers(most), false);
    d.order(OrderId::Cloud);
}

void jam(Draft& d) {
    const bool holdsPieces = d.random.chance(0.6f);
    // A jam that was asked for gets no sources, whatever the progress.
    const bool hasSources = !d.isAskedFor && d.progress >= jamSourceDebut;
    for (const Spot spot : coverArea(d, d.amount(8, 26))) {
        // A source stands only at the bottom of its column, and its distance from the nearer side
        // decides which columns have one. On 9 columns these are 1, 4 and 7, as 7 mirrors 1, so
        // the sources stay symmetric.
        const bool isSource = hasSources && spot.pos == d.column(spot.pos.column).back() &&
                              std::min(spot.pos.column, d.mirrored(spot.pos).column) % 3 == 1;
        cover(d, spot.pos, isSource ? Cover::JamSource : Cover::Jam, 1, holdsPieces && !isSource);
    }
    d.order(OrderId::Jam);
}

// Single holes that the pieces have to slide round.
void pegs(Draft& d) {
    const Cells holes = spots(d, d.random.range(2, 5), Spacing::Apart);
    for (const CellPos pos : holes) d.edit(pos) = {.layers = {.cover = Cover::Gap}, .stopsPieces = true};
    const Cells open = d.cellsWhere([&](CellPos pos) { return d.at(pos).isOpen(); });
    // Each open cell must still be reached by pieces after the holes are cut, or the layout is
    // given up.
    if (d.fedCells() != open) throw NoRoom();
}

// `figure` holds offsets from a corner. The four lists run in parallel, so each cage has to append
// one entry to each of them. X takes the row and Y the column, and outline 2 is written as "102".
void cage(Draft& d, const std::string& lists, const Cells& figure, int outline, int count) {
    for (const CellPos corner : corners(d, figure, count)) {
        for (const CellPos offset : figure) d.edit(corner + offset).caged = true;
        d.append(lists + "BlockX", corner.row);
        d.append(lists + "BlockY", corner.column);
        d.append(lists + "SizeRow", fmt::format("10{}", outline));
        d.append(lists + "SizeCol", 0);
    }
}

void birds(Draft& d) {
    const int outline = d.random.range(1, birdShapeCount + 1);
    Cells figure;
    for (const BirdShape::Cell& cell : birdShape(outline).cells) figure.push_back(cell.offset);
    const int glass = d.amount(8, 26), size = static_cast<int>(figure.size());
    // The smallest count is one figure, so a figure may exceed the amount by up to two cells
    // before the layout is given up.
    if (size > glass + 2) throw NoRoom();
    // An amount of 20 with a figure of 6 cells asks for 3 figures; an amount below the size gives
    // 0, which is raised to 1.
    cage(d, "Princess", figure, outline, std::clamp(glass / size, 1, 5));
    d.set("FillPrincess", "True");
    d.set("DoubleLayer", d.pressure >= 4 ? "True" : "False");
    d.ask(Objective::Birds);
}

void rings(Draft& d) {
    const int outline = d.random.range(1, 4), side = outline == 3 ? 3 : 2;
    const auto caged = [&] { return std::ssize(d.cellsWhere([&](CellPos pos) { return d.at(pos).caged; })); };
    cage(d, "Ring", rectangle(side, side), outline, side == 3 ? d.amount(1, 2) : d.amount(1, 4));
    // The order is worked out from the cells that are caged in the draft, not from the count asked
    // for: 12 cells with a side of 2 make 3 rings.
    d.order(OrderId::Ring, static_cast<int>(caged()) / (side * side));
}

void gummies(Draft& d) {
    const int shape = d.random.range(1, 4);
    // Shape 1 is 2 by 2, shape 2 is 3 by 2 and shape 3 is 3 by 3. GummyId below names the same
    // shape, so the two must change together.
    const Cells figure = rectangle(shape == 1 ? 2 : 3, shape == 3 ? 3 : 2);
    for (const CellPos corner : corners(d, figure, std::max(1, d.amount(8, 28) / static_cast<int>(figure.size())))) {
        for (const CellPos offset : figure) {
            DraftCell& cell = d.edit(corner + offset);
            cell.layers.jellyLayers = d.byPressure(1, 2);
            cell.staysOpen = true;
        }
        d.append("GummyBlockX", corner.row);
        d.append("GummyBlockY", corner.column);
        d.append("GummyId", shape);
    }
    d.order(OrderId::Gummy);
}

void oasis(Draft& d) {
    // One or two rows go with three columns, and three rows with a single column.
    const int rows = d.random.range(1, 4), columns = rows == 3 ? 1 : 3;
    const Cells figure = rectangle(rows, columns);
    for (const CellPos corner : corners(d, figure, 1)) {
        for (const CellPos offset : figure) d.edit(corner + offset).staysOpen = true;
        d.append("posAreaX", corner.row);
        d.append("posAreaY", corner.column);
        d.append("posAreaWidth", columns);
        d.append("posAreaHeight", rows);
    }
    d.set("PosAreaPowerList", "1,2,3");
    d.set("PosAreaPowerProb", "40,40,20");
}

void addConveyor(Draft& d, Axis axis, int line, bool forward) {
    const bool isRow = axis == Axis::Row;
    const Cells cells = d.cellsWhere([&](CellPos pos) { return (isRow ? pos.row : pos.column) == line; });
    const auto length = std::ssize(cells);
    // An unbroken line of n cells spans n - 1 steps from first to last, so a longer span means a
    // hole. Columns 0 to 8 without 4 are 8 cells with a span of 8, which is refused. The length is
    // tested first, so an empty line never reaches back().
    if (length < 5 || cells.back().row + cells.back().column - cells.front().row - cells.front().column >= length)
        throw NoRoom();
    for (const CellPos pos : cells) d.edit(pos).staysOpen = true;
    const std::string group = isRow ? "SwipeRow/" : "SwipeCol/";
    constexpr int secondsBetweenShifts = 6;
    d.append(group + (isRow ? "RowId" : "ColId"), line);
    d.append(group + "Direction", forward ? 1 : 0);
    // The interval counts seconds in a timed level, and is 1 otherwise; SwipeMode in conveyors()
    // has to switch along with it.
    d.append(group + "Interval", d.timed ? secondsBetweenShifts : 1);
}

// Two belts that run against each other, or one through the middle.
void conveyors(Draft& d) {
    const Axis axis = d.random.chance(0.6f) ? Axis::Row : Axis::Column;
    const int lines = axis == Axis::Row ? d.rows() : d.columns();
    // The second belt mirrors the first: on 9 lines, 2 goes with 6, while 4 mirrors itself and
    // gives a single belt.
    const int first = d.random.range(1, (lines + 1) / 2), second = lines - 1 - first;
    addConveyor(d, axis, first, true);
    if (second != first) addConveyor(d, axis, second, false);
    d.set("SwipeMode", d.timed ? 1 : 0);
}

void addTeleport(Draft& d, int fromColumn, int toColumn) {
    const Cells from = d.column(fromColumn), to = d.column(toColumn);
    if (from.empty() || to.empty()) throw NoRoom();
    // Two entries go into one list, first the bottom of the column that is left, then the top of
    // the one that is entered. Their order gives the direction.
    for (const CellPos end : {from.back(), to.front()})
        d.append("teleportBlocks", fmt::format("{}_{}", end.row, end.column), ';');
    // An obstacle on the way would starve two columns at once.
    for (const CellPos pos : from) d.edit(pos).staysOpen = true;
    d.edit(to.front()).staysOpen = true;
}

// A board in two halves pours the left into the right; any other pours its outer columns into the inner ones.
void teleports(Draft& d) {
    const int middle = d.columns() / 2, last = d.columns() - 1;
    if (d.column(middle).empty()) {
        // On 9 columns with column 4 empty, 0 leads to 5, 1 to 6, 2 to 7 and 3 to 8.
        for (int column = 0; column < middle; ++column) addTeleport(d, column, middle + 1 + column);
        return;
    }
    // On 9 columns, outer 0 and inner 3 join 0 to 3, and the mirrored call joins 8 to 5.
    const int outer = d.random.range(0, 2), inner = (last - 1) / 2 - d.random.range(0, last / 2 - 2);
    addTeleport(d, outer, inner);
    addTeleport(d, last - outer, last - inner);
}

// Fences that break stand across the fall; those that never do stand along it, so that they starve nothing.
void walls(Draft& d) {
    const auto addMirrored = [&](CellPos first, CellPos second, int hits) {
        if (d.at(first).isGap() || d.at(second).isGap()) return;
        d.walls.push_back({first, second, hits});
        // Mirroring swaps left and right, so the pair is put back in order before the comparison.
        // A fence that is its own mirror image then equals the first one and is added only once.
        // Callers must pass the lesser cell first.
        const auto [left, right] = std::minmax({d.mirrored(first), d.mirrored(second)});
        if (left != first) d.walls.push_back({left, right, hits});
    };
    const int top = d.random.range(3, d.rows() - 2), left = d.random.range(1, d.columns() / 2 - 1);
    const int hits = d.byPressure(1, 2);
    const bool hasLid = d.random.chance(0.6f);
    // Goes only as far as the middle column, as the mirrored fences make up the other half.
    for (int column = left + 1; hasLid && 2 * column < d.columns(); ++column)
        addMirrored({top - 1, column}, {top, column}, hits);
    // With a lid, the sides start at its row, run down up to three rows and break as it does.
    // Without one they start two rows higher and get 0 hits, which marks a fence that never
    // breaks.
    for (int row = hasLid ? top : top - 2; row < std::min(top + 3, d.rows()); ++row)
        addMirrored({row, left}, {row, left + 1}, hasLid ? hits : 0);
    if (d.walls.size() < 4) throw NoRoom();
}

using namespace trait;
using enum Role;
using enum Stage;

// layersKnown() looks up "stone" and "bunches" by these names and counts from their debuts, so
// renaming an entry or moving its debut also changes how many layers its covers get.
constexpr Mechanic list[] = {
    {"stone", 12, 0, 16, Obstacle, Covers, stone, stony},
    {"jelly", 14, 0, 24, Goal, Floor, jelly},
    {"wire", 19, 0, 9, Extra, Covers, wire},
    {"birds", 28, 0, 10, Goal, Figures, birds, large, large | traveller | route},
    {"conveyors", 61, 0, 5, Extra, Ground, conveyors, route, route | traveller},
    {"pegs", 68, 0, 2, Extra, Ground, pegs, route, route | traveller},
    {"bunches", 136, 15, 7, Obstacle, Covers, bunches},
    {"cellar", 211, 0, 4, Extra, Ground, cellar, large | stony, large | route | stony | pest},
    {"rings", 271, 19, 6, Goal, Figures, rings, large, large | traveller | route},
    {"clouds", 481, 24, 7, Obstacle, Covers, clouds},
    {"teleports", 751, 30, 5, Extra, Ground, teleports, route, route | traveller},
    {"walls", 886, 33, 5, Extra, Figures, walls, route, route | traveller},
    {"oasis", 1096, 36, 4, Extra, Figures, oasis, help, help},
    {"jam", 1216, 37, 8, Obstacle, Covers, jam, byMoves | pest, pest | traveller},
    {"gummies", 2566, 45, 7, Goal, Figures, gummies, large, large},
};

}  // namespace

// The span refers to the constant array above, which lives as long as the program, so callers may
// keep it.
std::span<const Mechanic> cellMechanics() { return list; }

}  // namespace puffmere::levels
