/*
 * Runs the effects of pieces that are due at the start of a resolution step, one kind after
 * another, each awaited before the next begins. letReadyPiecesAct copies the spent pieces out of
 * the shared lists first. The effects then claim their pieces one at a time, so a piece that an
 * earlier effect has taken off its list is passed over. Cells and columns that change on the way
 * are noted in work(), and bursts go through matchedCells().
 */
#include "board/matching/arrivals.h"

#include "board/creatures/creature_looks.h"
#include "board/destruction/blasts.h"
#include "board/destruction/destruction.h"
#include "board/destruction/dimming.h"
#include "board/destruction/mines.h"
#include "board/effects.h"
#include "board/game_play.h"
#include "board/game_process.h"
#include "board/matching/matched_cells.h"
#include "board/matching/resolution.h"
#include "board/matching/specials.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/locks.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/objectives/collection.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr float fishDepth = -5;
constexpr float jumpPause = 0.1f;
constexpr float jumpTime = 0.9f;
constexpr Vec3 splashOffset{0, 0.4f, 0.05f};
constexpr float takeOffTime = 0.05f;
// Each fish of a step flies for longer than the one before.
constexpr float firstFlightTime = 0.8f;
constexpr float flightTimeStep = 0.2f;
constexpr float longestFlightTime = 2.4f;

constexpr int colourBlastScore = 5000;
constexpr int colourBlastSize = 3;
constexpr float collectPause = 0.2f;

constexpr int chargerScore = 7000;
constexpr float chargerFuse = 0.75f;

constexpr int mineScore = 500;
constexpr float mineInterval = 0.1f;

// Returns a copy, so that claim can take pieces off the container while the caller loops over the
// result. Null entries are left out.
PieceList spentOf(const PieceList& container) {
    PieceList spent;
    std::ranges::copy_if(container, std::back_inserter(spent), [](const auto& p) { return p && p->values.spent; });
    return spent;
}

PieceList ingredientsAtExits() {
    PieceList ready;
    for (const Ref<Piece>& piece : pieceLists().ingList) {
        if (cellGroups().ingExit.contains(grid().GetBlockFromCandy(piece))) ready.push_back(piece);
    }
    return ready;
}

// Takes the piece off its list and gives its cell; null if an earlier effect has already done away with it.
BlockManager* claim(const Ref<Piece>& piece, PieceList& container) {
    // The removal is also the test: a second claim of the same piece finds it gone from the list
    // and gives null. A listed piece that no longer lies in a cell gives null too, but is off the
    // list afterwards.
    return container.remove(piece) ? grid().GetBlockFromCandy(piece) : nullptr;
}

TemplateArguments seasonal(Colour colour) {
    return {{"colour", number(colour)}, {"season", std::string(seasonSuffix())}};
}

Routine jumpOut(BlockManager* cell, float flightTime) {
    // The copy does the jumping and flying, because the piece itself is hidden and handed to
    // DestroyThisCandy before the jump starts.
    const Ref<Object> fish = cell->_Candy->copyLook(gameProcess()._Temp);
    fish->position.z = fishDepth;
    cell->_Candy->setVisible(false);
    co_await destruction().DestroyThisCandy(cell, 0);
    co_await seconds(jumpPause);

    creatureLooks().bounceOnTrampoline(fish, cell);
    co_await seconds(jumpTime);
    spawnEffect("Effects/TrampolineSplash", fish->worldPosition() + splashOffset);
    instantiate("Effects/FishTrail", fish);
    // The flight is not awaited. The ingredient is counted 0.05 seconds after take-off, while a
    // flight is given at least 0.8 seconds.
    collection().flyFish(fish, flightTime);
    co_await seconds(takeOffTime);
    objectives().countIngredient();
}

Routine deliverIngredients(PieceList ingReadyToGet) {
    // The flights get 0.8, 1.0, 1.2 seconds and so on, and reach the limit of 2.4 with the ninth
    // fish. Ingredients that do not jump leave the time as it is.
    float speedCount = firstFlightTime;
    for (const Ref<Piece>& ingredient : ingReadyToGet) {
        BlockManager* cell = claim(ingredient, pieceLists().ingList);
        if (!cell) continue;
        if (objectives().isPending(Objective::Ingredients)) {
            co_await inlined(jumpOut(cell, speedCount));
            speedCount = std::min(speedCount + flightTimeStep, longestFlightTime);
        }
        if (!cell->isPlayable()) continue;
        work().affectedBlockTemp.add(cell);
        work().affectedColumns.add(cell->_ColumnID);
    }
}

Routine explodeColourBlasts(PieceList generateColorBlast, int specialCase) {
    if (generateColorBlast.empty()) co_return;
    PlayClip("honeyCombBlastSound");
    CellList block;
    for (const Ref<Piece>& blast : generateColorBlast) {
        BlockManager* cell = claim(blast, pieceLists().colorBlastContainer);
        if (!cell) continue;
        // Turned plain before the list is filtered below, so this blast's own cell can stay in it
        // while cells that still hold a colour blast are struck out. With two ready neighbours,
        // the first turn strikes out the second one, whose own turn then adds it again.
        blast->kind = PieceKind::Plain;
        objectives().count(OrderId::ColourBlast);
        score().AddScore(colourBlastScore, cell->worldPosition(), blast->colour);
        if (objectives().isOpen(OrderId::ColourBlast)) {
            co_await seconds(collectPause);
            collection().flyColourBlast(*blast);
        }
        spawnEffectAt("Effects/HoneycombBomb", blast, seasonal(blast->colour));
        block.addAll(blasts().GetSquareMatrix(cell, colourBlastSize, false, true, false, false));
        std::erase_if(block, [](const BlockManager* other) { return other->holds(PieceKind::ColourBlast); });
        objectives().UpdateNewCandyCounter(cell, true, 1);
    }
    // The squares of all blasts are gathered first and burst together here.
    co_await matchedCells().destroy(block, specialCase);
}

// A charger's special fires by itself, unless it lies in a line: then it is matched like any other.
Routine openChargers(PieceList readyPowerCharger, int specialCase) {
    // With no charger due, the fuse and the matching pass at the end are skipped as well.
    if (readyPowerCharger.empty()) co_return;
    CellList converted;
    for (const Ref<Piece>& charger : readyPowerCharger) {
        BlockManager* cell = claim(charger, pieceLists().PowerChargerContainer);
        if (!cell) continue;
        score().AddScore(chargerScore);
        // The number in values.power is used directly as a PieceKind, so the order of that enum
        // must agree with what is stored there.
        specials().placeSpecial(cell, static_cast<PieceKind>(charger->values.power));
        spawnEffectAt("Effects/WoodBox", charger, coloured(charger->colour));
        PlayClip("powerChargerBoxDestroy");
        objectives().UpdateNewCandyCounter(cell, true, 1);
        converted.push_back(cell);
    }
    // Lines are looked for only when every charger has been converted, so each search sees the new
    // specials of the others too. A special in a line goes to affectedBlockTemp, and one without
    // goes to blockToAdd to fire by itself.
    CellList blockToAdd;
    for (BlockManager* cell : converted)
        (GetAllMatchedAdjacentCandys(cell).empty() ? blockToAdd : work().affectedBlockTemp).add(cell);
    matchedCells().addToMatchedBlock(blockToAdd, false);
    co_await seconds(chargerFuse);
    co_await matchedCells().UpdateMatchBlocks(specialCase);
}

// Nearest first, so that the explosions spread outwards.
CellList chainOf(BlockManager* mine) {
    CellList chain{mine};
    chain.addAll(getConnectedMines(mine));
    std::ranges::stable_sort(chain, {}, [mine](const BlockManager* cell) {
        const int rows = cell->_RowID - mine->_RowID;
        const int columns = cell->_ColumnID - mine->_ColumnID;
        // The squared distance sorts like the distance itself: a mine one row and two columns away
        // gets 5 and goes before one three rows away, which gets 9. The starting mine gets 0 and
        // stays first, and mines equally far away keep the order in which they were found.
        return rows * rows + columns * columns;
    });
    return chain;
}

// otherMines holds the mines that have a turn of their own. The effect has to come before release,
// since it is placed by the piece that release takes out of the cell.
Routine explodeMine(BlockManager* mine, CellList otherMines) {
    spawnEffectAt("Effects/MineBlast", mine->_Candy);
    PlayClip("mineBlastSound");
    objectives().count(OrderId::Mine);
    score().AddScore(mineScore);

    CellList CurrentList;
    for (BlockManager* neighbour : mine->_AdjacentBlocks) {
        // A neighbour that is itself due to explode is not hit here, so that its own turn still
        // finds a mine in it.
        if (!otherMines.contains(neighbour)) blasts().AdddToListIfValid(neighbour, CurrentList, BlastMode::Area, false);
    }
    piecePool().RecycleThisCandy(mine->release());
    work().affectedColumns.add(mine->_ColumnID);
    co_await matchedCells().destroy(CurrentList);
    co_await seconds(mineInterval);
}

Routine explodeMines(CellList ready) {
    CellList& doneMines = resolution().doneMines;
    for (BlockManager* first : ready) {
        // A ready mine may already have gone off in the chain of an earlier one. If A and B are
        // connected and both ready, A's chain explodes B, and B's cell no longer holds a mine when
        // this loop reaches it.
        if (!first->holds(PieceKind::Mine)) continue;
        const CellList chain = chainOf(first);
        // Covers the ready mines outside this chain as well, since their turns come later in the
        // outer loop.
        CellList spared = ready;
        spared.addAll(chain);
        for (BlockManager* mine : chain) {
            // Tested again before each explosion, because the earlier ones change the board while
            // this loop waits. The add succeeds just once for a cell, and as doneMines belongs to
            // resolution(), cells entered before this call are refused too.
            if (mine->holds(PieceKind::Mine) && doneMines.add(mine)) co_await inlined(explodeMine(mine, spared));
        }
    }
}

Routine openGifts(PieceList generateSurprisePower) {
    for (const Ref<Piece>& gift : generateSurprisePower) {
        BlockManager* cell = claim(gift, pieceLists().surprisePowerCandyContainer);
        if (!cell) continue;
        objectives().count(OrderId::Gift);
        if (objectives().isOpen(OrderId::Gift)) {
            dimming().BlackBgAnimForBlast();
            collection().flyGift(*gift);
        }
        score().AddScore(giftScore(gift->values.total), gift->object().worldPosition(), gift->colour);
        PlayClip(fmt::format("surprisePowerGenerated{}", seasonSuffix()));
        // A tween still moving the gift would carry it off again after the next line has set it on
        // its cell.
        stopTweens(gift);
        gift->object().setXY(cell->position());
        dimming().BlackBgAnimForSurprise();
        spawnEffectAt("Effects/GiftOpening", gift, seasonal(gift->colour));
        co_await specials().AddPowerEffectToCandy(cell, randomPower(level().surprises.surprisePowers),
                                                  {.generatedByMove = true});
    }
}

}  // namespace

Routine letReadyPiecesAct(int specialCase) {
    // What these effects make ready in their turn waits for the next step.
    const PieceList colourBlasts = spentOf(pieceLists().colorBlastContainer);
    const PieceList chargers = spentOf(pieceLists().PowerChargerContainer);
    const PieceList gifts = spentOf(pieceLists().surprisePowerCandyContainer);
    // Locks are only collected here, and nothing below acts on them.
    locks().locksReadyToBlast.addAll(spentOf(pieceLists().LockContainer));

    co_await inlined(deliverIngredients(ingredientsAtExits()));
    co_await inlined(explodeColourBlasts(colourBlasts, specialCase));
    co_await inlined(openChargers(chargers, specialCase));
    // The exchange empties readyMines before the first explosion, so mines that these explosions
    // make ready gather there for a later call.
    co_await inlined(explodeMines(std::exchange(resolution().readyMines, {})));
    co_await inlined(openGifts(gifts));
}

}  // namespace puffmere
