#include "board/matching/swap_matches.h"

#include "board/effects.h"
#include "board/flow/level_services.h"
#include "board/matching/butterflies.h"
#include "board/matching/matched_cells.h"
#include "board/model/cell_groups.h"
#include "board/objectives/score.h"
#include "board/powers/disco.h"
#include "board/sounds.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int lineOfThreeScore = 60;
constexpr int positiveAreaScore = 450;
// By the number of keys that the swapped piece meets.
constexpr std::array keyBonus{0, 0, 1000, 2000, 2500};

void scoreKeys(const Runs& runs) {
    std::size_t keys = 0;
    for (const CellList& run : runs) {
        if (!std::ranges::all_of(run, [](const BlockManager* cell) { return cell->holds(PieceKind::Key); })) return;
        keys += run.size();
    }
    if (keys < keyBonus.size()) score().AddScore(keyBonus[keys]);
}

bool isPositive(BlockManager* cell) { return CellGroups::inAny(cellGroups().positiveAreas, cell); }

Routine nothingToShow() { co_return; }

// A special is shown as a routine of its own: what follows it comes in the frame after.
Routine show(Routine special) { co_await special; }

Routine showWithScore(Routine special, int points) {
    co_await special;
    score().AddScore(points);
}

// Like reward below, it settles the runs before it returns.
Routine rewardLineOfThree(BlockManager* cell, Runs& runs) {
    CellList& run = runs.front();
    if (isPositive(cell) && std::ranges::all_of(run, isPositive)) {
        for (const BlockManager* other : run) spawnEffectAt("Effects/PositiveAreaCandy", other->_Candy);
        spawnEffectAt("Effects/PositiveAreaCandy", cell->_Candy);
        const PowerType type = randomPower(level().surprises.posAreaPowers);
        levelServices().start(levelServices().blinkPositiveArea(true));
        PlayClip("positiveAreaPowerGeneration");
        return showWithScore(specials().AddPowerEffectToProperCandy(cell, type, runs, false), positiveAreaScore);
    }
    if (disco().onFireOn) return show(specials().AddPowerEffectToProperCandy(cell, randomPower(), runs, false));
    score().AddScore(lineOfThreeScore, cell->worldPosition(), cell->_Candy->colour);
    run.push_back(cell);
    return nothingToShow();
}

}  // namespace

Routine SwapMatches::resolve() {
    std::array UpdatedBlocks = cells_.both();
    const bool eitherMatches =
        cells_.start->holds(kinds::matchesWhenSwapped) || cells_.end->holds(kinds::matchesWhenSwapped);

    if (cells_.pair({PieceKind::Butterfly}, kinds::butterflyPartners)) {
        changedBoard_ = true;
        co_await inlined(clearColours(cells_));
    } else if (cells_.pair(kinds::stripesAndWrapper, kinds::ordinary)) {
        BlockManager* special = cells_.holding(kinds::stripesAndWrapper);
        UpdatedBlocks = {cells_.partnerOf(special), special};
        co_await inlined(resolveSpecial(special));
    }

    if (!eitherMatches) co_return;
    for (BlockManager* cell : UpdatedBlocks) co_await inlined(resolveOrdinary(cell));
}

// Both runs of a crossing are taken before anything bursts, since the special among them will fire.
Routine SwapMatches::resolveSpecial(BlockManager* cell) {
    Runs runs = GetAllMatchedAdjacentCandys(cell);
    if (runs.empty()) co_return;
    changedBoard_ = true;
    co_await inlined(reward(cell, runs, false));
    for (const CellList& run : runs) matchedCells().addToMatchedBlock(run, true, true);
    co_await matchedCells().UpdateMatchBlocks();
}

Routine SwapMatches::resolveOrdinary(BlockManager* cell) {
    Runs runs = GetAllMatchedAdjacentCandys(cell);
    if (runs.empty()) co_return;
    changedBoard_ = foundRun_ = true;
    if (shapeOf(runs) != MatchShape::Three) isPowerGenerated = true;
    co_await inlined(reward(cell, runs, true));
    for (const CellList& run : runs) {
        matchedCells().addToMatchedBlock(run, true, true);
        co_await matchedCells().UpdateMatchBlocks();
    }
}

// Scores the match and makes its special, if it earns one. The runs are left holding the cells to destroy before it
// returns, since the caller reads them once the returned routine, which shows the special, is over.
Routine SwapMatches::reward(BlockManager* cell, Runs& runs, bool crossingIsSwaped) const {
    scoreKeys(runs);
    const MatchShape shape = shapeOf(runs);
    if (shape == MatchShape::Three) return rewardLineOfThree(cell, runs);
    const PowerType type = shape == MatchShape::Five       ? PowerType::Butterfly
                           : shape == MatchShape::Crossing ? PowerType::Wrapper
                                                           : TouchSwipeDirection();
    return show(specials().AddPowerEffectToProperCandy(cell, type, runs, runs.size() == 1 || crossingIsSwaped));
}

// A stripe points the way the player swiped, whichever way its line lay.
PowerType SwapMatches::TouchSwipeDirection() const {
    return cells_.start->_ColumnID == cells_.end->_ColumnID ? PowerType::StripeVertical : PowerType::StripeHorizontal;
}

}  // namespace puffmere
