/*
 * Moves stars over emptied cells towards the target, one after another and the nearest first. For
 * each, a depth-first search picks the route that ends closest, the star changes cells in the
 * model, and only then is the walk shown. A star that stops on the target or beside it is counted
 * and recycled, while another stays in its new cell. The list in work().matchedBlock supplies the
 * ground and is updated for each star, so a cell that one has left can carry the next.
 */
#include "board/model/star_walk.h"

#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/objectives/objectives.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr float walkSpeed = 9;
constexpr float collectPause = 0.2f;
// A step may lead this much farther from the target, to get round a corner.
constexpr float detour = 0.3f;

float distanceBetween(const BlockManager* a, const BlockManager* b) {
    return glm::length(Vec2(a->_RowID - b->_RowID, a->_ColumnID - b->_ColumnID)) * ObjectBaseScale;
}

struct RouteSearch {
    const BlockManager* target;
    const CellList& ground;
    float bestDistance;
    CellList best;
    CellList path;

    void findPathRecursively(const BlockManager* from, float distance) {
        CellList steps;
        for (BlockManager* next : from->_AdjacentBlocks) {
            // Refusing cells already on the path keeps the recursion from circling, and limits its
            // depth to the size of the ground.
            if (!ground.contains(next) || path.contains(next)) continue;
            // The bar moves with each neighbour taken, so the next is measured against the last
            // accepted distance. With an ObjectBaseScale of 1 and 3 to go, a first step sideways
            // gives about 3.16, under 3.3, and passes; with 1 to go it gives about 1.41, over 1.3,
            // and fails.
            if (const float left = distanceBetween(next, target); left < distance + detour) {
                steps.push_back(next);
                distance = left;
            }
        }
        for (BlockManager* next : steps) {
            path.push_back(next);
            // Length is not compared: of routes that end equally near, the last one found wins.
            if (const float left = distanceBetween(next, target); left <= bestDistance) {
                bestDistance = left;
                best = path;
            }
            findPathRecursively(next, distance);
            path.pop_back();
        }
    }
};

// A matched cell whose piece survived, such as a gift's, is no ground.
CellList clearedCells() {
    CellList cells = work().matchedBlock;
    std::erase_if(cells, [](const BlockManager* cell) { return cell->_Candy || !cell->isPlayable(); });
    return cells;
}

}  // namespace

CellList findStarRoute(BlockManager* start, const BlockManager* target, const CellList& ground) {
    RouteSearch search{target, ground, distanceBetween(start, target)};
    search.findPathRecursively(start, search.bestDistance);
    return search.best;
}

bool StarWalk::isDue() const { return targetForStar && !doneCheckingForStar && !pieceLists().StarObjects.empty(); }

Routine StarWalk::checkForStar() {
    // Set before the first wait, so that isDue already says no while the stars are walking.
    doneCheckingForStar = true;
    CellList starCells;
    for (const Ref<Piece>& star : pieceLists().StarObjects) {
        if (BlockManager* cell = grid().GetBlockFromCandy(star)) starCells.push_back(cell);
    }
    std::ranges::stable_sort(starCells, {}, [this](auto* cell) { return distanceBetween(cell, targetForStar); });

    bool collected = false;
    for (BlockManager* cell : starCells) {
        // Worked out afresh for each star, as the one before may have emptied one cell and filled
        // another.
        const CellList route = findStarRoute(cell, targetForStar, clearedCells());
        if (route.empty() || !cell->holds(PieceKind::Star)) continue;
        BlockManager* stop = route.back();
        const Ref<Piece> star = cell->release();
        stop->receive(star);
        work().matchedBlock.add(cell);
        co_await inlined(walk(star, route));

        if (stop == targetForStar || targetForStar->_AdjacentBlocks.contains(stop)) {
            collected = true;
            objectives().count(OrderId::Star);
            pieceLists().StarObjects.remove(star);
            piecePool().RecycleThisCandy(stop->release());
            moveTo(star, targetForStar->position(), collectPause);
            scaleTo(star, 0.f, collectPause).ease(Ease::InQuad);
        } else {
            // The star now rests here, so the cell no longer counts as cleared.
            work().matchedBlock.remove(stop);
        }
    }
    if (collected) co_await seconds(collectPause);
}

Routine StarWalk::walk(Ref<Piece> star, CellList route) {
    std::vector<Vec3> points;
    for (const BlockManager* cell : route) points.emplace_back(cell->position(), star->object().position.z);
    // A blast's wave may have it bobbing, which would end back on the cell that it has left.
    star->stopMoving();
    star->play("walk");
    co_await moveAlong(star, std::move(points)).speed(walkSpeed).ease(Ease::Linear);
    star->play("idle");
}

}  // namespace puffmere
