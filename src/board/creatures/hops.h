// Where bugs, spiders, jumpers and bubble fish land, and how they get there.
#pragma once

#include "board/objectives/arcs.h"
#include "board/record.h"
#include "level/cell_pos.h"

namespace puffmere {

// What sets one kind of hopper apart from the others.
struct HopPolicy {
    bool servesFirstOnShortage = false;  // with too few balloons the first hoppers go; otherwise none does
    bool avoidsLowerRight = false;       // nobody lands right of, below or right below a hopper
    std::size_t extraCells = 0;          // further balloons that each hopper needs
};

struct Hop {
    BlockManager* startBlock = nullptr;
    BlockManager* endBlock = nullptr;
    CellList extraCells;
};

// The plain balloons on bare cells, row by row.
CellList landingCells();

// Nothing when the turn is called off. Otherwise the hops, in which those that found no place are missing.
std::optional<std::vector<Hop>> planHops(CellList due, CellList landings, HopPolicy policy);
// Sends a hop to the cell that a tutorial has chosen, unless something immovable stands there.
void redirect(Hop& hop, std::optional<CellPos> landing);

// Gives the hopper its landing cell, whose balloon vanishes after `eatenAfter`, and leaves its old cell empty. The
// board may settle while it is in the air, so only its look stays behind: that is returned, to be flown to (0, 0).
Ref<Object> takeLandingCell(const Hop& hop, float eatenAfter);
// A new balloon appears in the cell, if it is still empty.
void refillLeftCell(BlockManager* cell);

// Along a high arc to a point of its parent, swelling on the way.
inline constexpr float leapTime = arcs::SlerpTestSpider.timeToTravel;
void leap(Object& look, Vec2 goal);

}  // namespace puffmere
