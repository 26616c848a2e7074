/*
 * Lets gummies, caged birds and rings go once their cells are cleared. Each check walks the lists
 * by index, and a WorkList of finished indexes sees to it that an index is handled once, however
 * often the check runs. Gummies and birds leave through breakFree, while a ring turns into wrapper
 * bombs. Birds and rings change cells on their way out, so the second check ends by resolving
 * matches and settling the affected columns whenever one of them has gone.
 */
#include "board/objectives/releases.h"

#include "board/destruction/cages.h"
#include "board/effects.h"
#include "board/game_process.h"
#include "board/input_gate.h"
#include "board/matching/matched_cells.h"
#include "board/matching/specials.h"
#include "board/model/cascade.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/piece_pool.h"
#include "board/model/stages.h"
#include "board/objectives/collection.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/setup/cell_fixtures.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "level/bird_shapes.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int scorePerCell = 500;
constexpr float burstDelay = 0.1f;
constexpr float bombInterval = 0.2f;
constexpr float bombFlightTime = 0.3f;
constexpr float bombDepth = -4;
constexpr float explosionTime = 0.25f;

// Takes the number of cells that the gummy covers. A gummy of another size earns 0, but is still
// freed and counted.
int gummyScore(std::size_t cells) {
    switch (cells) {
        case 4: return 5000;
        case 6: return 7500;
        case 9: return 10000;
        default: return 0;
    }
}

// The code is compared in its with-piece form, so a plain cell is bare whether or not a piece
// stands on it just now.
bool isBare(const BlockManager* cell) { return codeWithPiece(cell->_BlockType) == CellCode::Plain; }

// The shape names one of the bird's cells and an offset from it in half cells: right 1 and up 1
// moves the centre by half of ObjectBaseScale both ways, to a corner of that cell.
Vec3 birdCenter(const CellList& blocklist, int shape) {
    const BirdShape::Centre& centre = birdShape(shape).centre;
    const Vec2 place = blocklist.at(centre.cell)->position() + Vec2(centre.right, centre.up) * (ObjectBaseScale / 2);
    return {place, 0};
}

// It swells, bursts free, and is on its way when this ends.
Routine breakFree(Ref<Object> captive, std::optional<RowId> row, std::string_view effect) {
    liftToInterface(*captive);
    if (row) {
        collection().flyToOrder(*captive, *row, flights::captive);
    } else {
        fly(*captive, nullptr, flights::captive, {});
    }
    co_await seconds(burstDelay);
    spawnEffect(effect, captive->worldPosition() + Vec3(0, 0, 0.1f));
    PlayClip("BirdCollect");
    // burstDelay has already passed, so the routine lasts as long as the hover and no longer.
    co_await seconds(flights::captive.hover - burstDelay);
}

void markAffected(BlockManager* cell) {
    work().affectedBlockTemp.add(cell);
    work().affectedColumns.add(cell->_ColumnID);
}

void throwBomb(Vec2 from, BlockManager* target) {
    const Ref<Piece> bomb = piecePool().GetNewCandy();
    specials().AddPowerEffectToObject(bomb, PowerType::Wrapper);
    bomb->object().setWorldPosition({from, bombDepth});
    spawnEffect("Effects/Sparkle", {from, bombDepth + effectDepth});
    PlayClip("bigBombPowerThrow");

    if (const Ref<Piece> displaced = target->release()) {
        piecePool().RecycleThisCandy(displaced);
        scaleTo(displaced, 0.f, bombInterval).ease(Ease::InBack);
    }
    // The cell holds the bomb from here on, and only its picture still travels for 0.3 seconds.
    // The grid is therefore up to date before the bomb is seen to land.
    target->receive(bomb);
    markAffected(target);
    moveTo(bomb, Vec3(target->position(), 0), bombFlightTime).ease(Ease::Linear).named(Piece::travel);
}

}  // namespace

Routine Releases::checkForGummyObjectiveCompletion() {
    const std::vector<CellList>& gummies = cellGroups().GummyBlocksLists;
    // The lists are walked and scored without a wait in between. The flights follow one by one,
    // and each gummy counts towards the objective only when its own breakFree has ended.
    std::vector<Ref<Object>> freed;
    for (std::size_t index = 0; index < gummies.size(); ++index) {
        if (!std::ranges::all_of(gummies[index], isBare) || !completedGummy.add(index)) continue;
        score().AddScore(gummyScore(gummies[index].size()));
        freed.emplace_back(gummies[index].front()->_Block->child(fixtureNames::gummy));
    }
    for (const Ref<Object>& gummy : freed) {
        gummy->setParent(gameProcess()._Temp);
        co_await inlined(breakFree(gummy, OrderId::Gummy, "Effects/GummyBlast"));
        objectives().count(OrderId::Gummy);
    }
}

Routine Releases::checkForPrincessObjectiveCompletion() {
    const std::vector<CellList>& unbroken = cellGroups().princessBlocksList;
    bool cleared = false;
    for (std::size_t index = 0; index < unbroken.size(); ++index) {
        // The index is added only when no unbroken cell is left, and before the wait, so a later
        // check passes over this bird.
        if (!unbroken[index].empty() || !completedPrincess.add(index)) continue;
        co_await inlined(freeBird(index));
        cleared = true;
    }
    // Worked out afresh on each check rather than counted down: with three birds and one completed
    // the panel shows 2, and at 0 the objective closes.
    const auto princessCounter = static_cast<int>(unbroken.size() - completedPrincess.size());
    objectivePanel().updateTxt(Objective::Birds, princessCounter);
    if (princessCounter < 1) objectives().close(Objective::Birds);

    // Walks a copy, because explodeRing waits and the list in cages() may grow meanwhile.
    for (const std::size_t index : WorkList(cages().completedRinggg)) {
        if (!explodedRings_.add(index)) continue;
        co_await inlined(explodeRing(index));
        cleared = true;
    }
    // Without a freed bird or an exploded ring there is nothing to settle. Otherwise the matches
    // go first, since freeBird has handed its cells to matchedCells(), and the columns are checked
    // after that.
    if (!cleared) co_return;
    co_await matchedCells().UpdateMatchBlocks();
    co_await cascade().CheckAllAffectedColumns(false, false);
}

Routine Releases::freeBird(std::size_t index) {
    // A copy, since the list itself is cleared below while the score and the cell codes still need
    // the cells.
    const CellList cells = cellGroups().princessBlocks.at(index);
    const Ref<Object> bird = Object::create("bird", gameProcess()._Temp);
    bird->position = birdCenter(cells, level().cages.birds.at(index).shape);
    Object& picture = cells.front()->_Block->child(fixtureNames::bird);
    picture.setParent(bird);
    for (const BlockManager* cell : cells) {
        if (const Ref<Object> glass = cell->_Block->find(fixtureNames::glass)) discard(*glass);
    }
    // A bird that is no objective has a row all the same, but does not fly to it.
    const auto row = level().cages.isPrincessObjective ? std::optional<RowId>(Objective::Birds) : std::nullopt;
    co_await inlined(breakFree(bird, row, "Effects/BirdBlast"));

    // Cleared but not erased: the other birds must keep their positions, which completedPrincess
    // and the level's list of birds share.
    cellGroups().princessBlocks.at(index).clear();
    score().AddScore(scorePerCell * std::ssize(cells));
    for (BlockManager* cell : cells) {
        // A cell that still holds a piece keeps its code. An empty one has to say so, and its
        // column is marked so that the cascade looks at it.
        if (!cell->_Candy) cell->setCode(codeWithoutPiece(cell->_BlockType));
        work().affectedColumns.add(cell->_ColumnID);
    }
    matchedCells().addToMatchedBlock(cells, false);
}

// Each of its cells becomes a wrapper, thrown onto a plain balloon while there are any.
Routine Releases::explodeRing(std::size_t index) {
    const CellList cells = cellGroups().ringggBlocksList.at(index);
    const Ref<Object> ring = cells.front()->_Block->child(fixtureNames::ring);
    const Vec2 centre = ring->worldPosition();
    // The targets are chosen once, before the first wait, and shuffled so that the bombs spread at
    // random. Input is switched off before the throws begin, which take bombInterval for each
    // cell.
    CellList targets = grid().cellsWhere([](const BlockManager* cell) { return cell->holdsFreeBalloon(); });
    rng().shuffle(targets);
    inputGate().DisableGameInput();

    for (std::size_t i = 0; i < cells.size(); ++i) {
        piecePool().RecycleThisCandy(cells[i]->release());
        cells[i]->setCode(CellCode::Empty);
        markAffected(cells[i]);
        // The ring's cell has just been emptied, so it can take a bomb itself when the balloons
        // run out. With four cells and three free balloons, the fourth bomb drops into the fourth
        // cell.
        throwBomb(centre, i < targets.size() ? targets[i] : cells[i]);
        co_await seconds(bombInterval);
    }
    spawnEffect("Effects/Blast", {centre, bombDepth});
    co_await seconds(explosionTime);

    // Both lists keep an empty entry at this index, so the positions of the other rings, and those
    // in explodedRings_, stay valid.
    cellGroups().ringggBlocksList.at(index).clear();
    cellGroups().ringggBlocks.at(index).clear();
    score().AddScore(scorePerCell * std::ssize(cells));
    discard(*ring);
}

}  // namespace puffmere
