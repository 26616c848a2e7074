/*
 * Turns each wall of the level into an entry of groupOfStick with a sprite of its own, and answers
 * each question about walls by scanning that list. An entry matches its two cells in either order,
 * and the diagonal test is built from counts of such matches. No answer is stored, so erasing an
 * entry shows in the next one.
 */
#include "board/model/walls.h"

#include "board/game_process.h"
#include "board/model/grid.h"
#include "engine/render/sprite.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr float wallDepth = -0.8f;

}  // namespace

void StickManager::refreshLook() const {
    const char* breakable = _BreakCount > 1 ? "stickBreakable" : "stickBreakableSingle";
    _Stick->get<Sprite>().setSprite(_Breakable ? breakable : "stick");
}

void Walls::setUp(const LevelDocument& document) {
    for (const WallSetup& setup : document.board.walls) GenerateStick(setup);
}

void Walls::GenerateStick(const WallSetup& setup) {
    BlockManager* first = grid().at(setup.first);
    BlockManager* second = grid().at(setup.second);
    // Cells in columns 3 and 4 of one row give 1 > 0, so the wall between them is upright and
    // needs no rotation.
    const bool upright = std::abs(first->_ColumnID - second->_ColumnID) > std::abs(first->_RowID - second->_RowID);

    Object& image = Object::create("Stick", gameProcess()._BlockRoot);
    image.add<Sprite>();
    image.position = {(first->position() + second->position()) / 2.f, wallDepth};
    image.rotation = upright ? 0 : 90;
    groupOfStick.push_back({image, first, second, setup.breakable, setup.hits, upright});
    groupOfStick.back().refreshLook();
}

bool Walls::StickInbetween(const BlockManager* firstBlock, const BlockManager* secondBlock) const {
    return std::ranges::any_of(groupOfStick,
                               [&](const StickManager& wall) { return wall.joins(firstBlock, secondBlock); });
}

int Walls::wallsBetween(const BlockManager* firstBlock, const BlockManager* secondBlock) const {
    return static_cast<int>(std::ranges::count_if(
        groupOfStick, [&](const StickManager& wall) { return wall.joins(firstBlock, secondBlock); }));
}

// A null neighbour matches no wall that GenerateStick made, so a cell with nothing below it gives
// false.
bool Walls::hasWallBelow(const BlockManager* cell) const { return StickInbetween(cell, cell->_DownAdjacentBlock); }

bool Walls::checkForStickBlock(const BlockManager* emptyBlock, const BlockManager* fillingBlock) const {
    if (!emptyBlock || !fillingBlock) return false;
    const BlockManager* above = emptyBlock->_UpAdjacentBlock;
    const BlockManager* beside = fillingBlock->_DownAdjacentBlock;
    const int aboveFilling = wallsBetween(above, fillingBlock);
    const int aboveEmpty = wallsBetween(above, emptyBlock);
    const int aroundBeside = wallsBetween(beside, fillingBlock) + wallsBetween(beside, emptyBlock);
    const int count = aboveFilling + aboveEmpty + aroundBeside;
    // Any two of the four walls that meet at the corner close the way, except the two of the cell above.
    if (count != 2) return count > 2;
    // One wall on each of its two sides cuts off only the cell above, and the way past `beside`
    // stays open. The same wall set twice gives 2 and 0, and closes the way.
    return aboveFilling != 1 || aboveEmpty != 1;
}

}  // namespace puffmere
