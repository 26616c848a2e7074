/*
 * Finds and plays the effect of swapping two specials. combinationOf looks the pair up in a table
 * and gives null when no row fits. fire then adds the points, counts the orders and returns the
 * row's routine, which the caller has to await. The routines use defuse to turn spent specials
 * plain while their cells stay occupied, then collect cells from blasts() or the grid and burst
 * them through matchedCells().
 */
#include "board/matching/combinations.h"

#include "board/destruction/blasts.h"
#include "board/destruction/cell_damage.h"
#include "board/destruction/dimming.h"
#include "board/effects.h"
#include "board/game_process.h"
#include "board/matching/butterflies.h"
#include "board/matching/matched_cells.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/sounds.h"

namespace puffmere {

// An order named twice in counts is counted twice, so two stripes count as two. The play function
// gets the cells as they were swapped and does its own defusing.
struct Combination {
    KindSet one;
    KindSet other;
    int points = 0;
    std::vector<OrderId> counts;
    Routine (*play)(SwappedCells);
};

namespace {

constexpr int blastSize = 5;
constexpr float secondSweepDelay = 0.5f;
constexpr float afterglow = 0.1f;

constexpr float boardWipeBuildUp = 1;
constexpr float boardWipeFlash = 0.3f;
constexpr float buildUpDepth = -7.8f;
constexpr float flashDepth = -7.7f;

constexpr float copyDepth = -10;
constexpr float copyPause = 0.2f;
constexpr float copyScale = 2;
constexpr float copyGrowTime = 0.2f;
constexpr float copyShakeDelay = 0.1f;
constexpr Vec2 copyShake{0.15f};
constexpr float copyShowTime = 0.6f;

CellList lineOf(BlockManager* cell, LineShape shape) {
    return blasts().GetEntireLineByBlock(cell, shape, false, false);
}

CellList squareOf(BlockManager* cell, bool destroySelf) {
    return blasts().GetSquareMatrix(cell, blastSize, true, destroySelf, false, false);
}

// Returns both cells so that a caller can start its burst list with them.
CellList defuseBoth(SwappedCells cells) {
    for (BlockManager* cell : cells.both()) defuse(cell);
    return {cells.start, cells.end};
}

// Not a coroutine itself: the sound plays at the call, and the cells move into the routine that
// destroy returns.
Routine burst(CellList cells, std::string_view sound) {
    PlayClip(sound);
    return matchedCells().destroy(std::move(cells));
}

// The combinations with a plus gather themselves first, as a large trembling copy of one piece.
Routine windUp(const BlockManager* cell, std::string_view spriteSuffix) {
    const Vec3 position{Vec2(cell->worldPosition()), copyDepth};
    const Ref<Object> candyToScale = spawnEffect(
        "Effects/WindUp", position, {{"sprite", balloonSprite(cell->_Candy->colour) + std::string(spriteSuffix)}}, 0);
    co_await seconds(copyPause);
    dimming().BlackBgAnim();
    scaleTo(candyToScale, copyScale, copyGrowTime).ease(Ease::OutCirc);
    // The shake starts after 0.1 seconds and lasts 0.5, so it ends with the 0.6 seconds of
    // showing. With the pause before it, the wind-up takes 0.8 seconds.
    shakePosition(candyToScale, copyShake, copyShowTime - copyShakeDelay).delay(copyShakeDelay);
    co_await seconds(copyShowTime);
    despawn(candyToScale);
}

// The columns are hit first, and burst together with the rows.
Routine sweepColumnsThenRows(BlockManager* centre) {
    // Only queued here, without waiting for a burst. The rows are worked out after the delay, from
    // the board as it is by then.
    matchedCells().addToMatchedBlock(lineOf(centre, LineShape::ThreeColumns), false);
    co_await seconds(secondSweepDelay);
    co_await burst(lineOf(centre, LineShape::ThreeRows), "StripeBlastClip5");
    co_await seconds(afterglow);
}

Routine stripeWithStripe(SwappedCells cells) {
    defuseBoth(cells);
    co_await burst(lineOf(cells.end, LineShape::RowAndColumn), "StripeBlastClip5");
}

Routine wrapperWithWrapper(SwappedCells cells) {
    CellList block = defuseBoth(cells);
    moves().updateMovesCountText(true);
    block.addAll(squareOf(cells.end, true));
    co_await burst(block, "WrapBlastClip");
    // The columns are dealt with between the two blasts, so the second square is worked out on the
    // changed board. It is centred on the same cell but leaves out that cell itself.
    co_await cascade().CheckAllAffectedColumns(false, false);
    co_await burst(squareOf(cells.end, false), "WrapBlastClip");
}

Routine butterflyWithButterfly(SwappedCells cells) {
    defuseBoth(cells);
    CellList block;
    for (BlockManager* cell : grid().cells()) {
        // Empty playable cells are listed too. A piece of a kind that is not wiped stays off the
        // list, yet its cell is still damaged by the next line.
        if (cell->isPlayable() && (!cell->_Candy || cell->holds(kinds::wipedFromBoard))) block.push_back(cell);
        cellDamage().DowngradeBlockEnergy(cell, false, HitSource::Blast);
    }
    rng().shuffle(block);

    const Vec2 boardCenterPoint = gameProcess().gameBoard->worldPosition();
    dimming().BlackBgAnimForRainbow();
    PlayClip("rainbowPlusRainbow");
    spawnEffect("Effects/ButterflyPair", {boardCenterPoint, buildUpDepth});
    co_await seconds(boardWipeBuildUp);
    spawnEffect("Effects/ButterflyPairBlast", {boardCenterPoint, flashDepth});
    co_await seconds(boardWipeFlash);
    // The list was drawn up 1.3 seconds earlier, before the build-up and the flash. The shuffle
    // keeps it from following the order of the grid.
    matchedCells().addToMatchedBlock(block, false);
    co_await matchedCells().UpdateMatchBlocks(0, withoutWaiting);
}

// Not a coroutine, so both pieces are already plain and the sound has started when this returns
// the sweep.
Routine stripeWithWrapper(SwappedCells cells) {
    defuseBoth(cells);
    PlayClip("StripeBlastClip5");
    return sweepColumnsThenRows(cells.end);
}

Routine stripeWithPlus(SwappedCells cells) {
    BlockManager* stripe = cells.holding(kinds::stripes);
    // The direction exists only in the piece's kind, so it has to be read before defuse makes the
    // piece plain.
    const bool horizontal = stripe->holds(PieceKind::StripeHorizontal);
    CellList block{cells.partnerOf(stripe)};
    defuse(stripe);
    defuse(block.front());
    co_await inlined(windUp(stripe, horizontal ? "_Stripe_Side" : "_Stripe_Up"));
    block.addAll(lineOf(stripe, horizontal ? LineShape::ThreeRows : LineShape::ThreeColumns));
    co_await burst(block, "StripeBlastClip5");
}

Routine wrapperWithPlus(SwappedCells cells) {
    // Looked up before defuseBoth, after which neither cell holds a wrapper any more.
    const BlockManager* wrapper = cells.holding({PieceKind::Wrapper});
    CellList block = defuseBoth(cells);
    co_await inlined(windUp(wrapper, "_Wrapper"));
    block.addAll(lineOf(cells.end, LineShape::RowAndColumn));
    block.addAll(squareOf(cells.end, true));
    co_await burst(block, "StripeBlastClip5");
    co_await seconds(afterglow);
}

Routine plusWithPlus(SwappedCells cells) {
    defuseBoth(cells);
    co_await inlined(windUp(cells.end, "_Wrapper_Plus"));
    co_await inlined(sweepColumnsThenRows(cells.end));
}

Routine butterflyWithStripe(SwappedCells cells) { return rainbowMatching(cells, Conversion::Stripes); }
Routine butterflyWithWrapper(SwappedCells cells) { return rainbowMatching(cells, Conversion::Wrappers); }

// The table is built on the first call and then kept. combinationOf hands out pointers into it, so
// its rows must stay where they are.
const std::vector<Combination>& combinations() {
    constexpr KindSet stripe = kinds::stripes;
    constexpr KindSet wrapper{PieceKind::Wrapper};
    constexpr KindSet butterfly{PieceKind::Butterfly};
    constexpr KindSet plus{PieceKind::Plus};
    using enum OrderId;
    // No order asks for pluses, which is why their rows count so unevenly.
    static const std::vector<Combination> table{
        {stripe, stripe, 3500, {Stripe, Stripe}, stripeWithStripe},
        {stripe, wrapper, 7000, {Stripe, Wrapper}, stripeWithWrapper},
        {stripe, plus, 4500, {Stripe, Rainbow}, stripeWithPlus},
        {wrapper, wrapper, 10000, {Wrapper, Wrapper}, wrapperWithWrapper},
        {wrapper, plus, 9000, {}, wrapperWithPlus},
        {plus, plus, 12000, {Stripe, Wrapper}, plusWithPlus},
        {butterfly, stripe, 1500, {Butterfly, Stripe}, butterflyWithStripe},
        {butterfly, wrapper, 1500, {Butterfly, Wrapper}, butterflyWithWrapper},
        {butterfly, plus, 2000, {Butterfly, Wrapper}, spreadPluses},
        {butterfly, butterfly, 15000, {Butterfly, Butterfly}, butterflyWithButterfly},
    };
    return table;
}

}  // namespace

const Combination* combinationOf(SwappedCells cells) {
    // The first row that fits wins, so the order would matter if two rows could fit the same pair.
    for (const Combination& combination : combinations()) {
        if (cells.pair(combination.one, combination.other)) return &combination;
    }
    return nullptr;
}

Routine fire(const Combination& combination, SwappedCells cells) {
    score().AddScore(combination.points, cells.start->worldPosition());
    // Two pluses, for example, score 12000 and count one stripe and one wrapper, while a wrapper
    // with a plus scores 9000 and counts nothing.
    for (const OrderId order : combination.counts) objectives().count(order);
    return combination.play(cells);
}

// The cell must hold a piece, as it is used without a test. Colour and object stay, and only a
// butterfly changes its family. The counter is updated between the two changes, when the piece is
// already plain but still has its old family.
void defuse(BlockManager* cell) {
    Piece& piece = *cell->_Candy;
    piece.kind = PieceKind::Plain;
    objectives().UpdateCandyCounter(cell, false);
    if (piece.family == Family::Butterfly) piece.family = Family::Balloon;
}

}  // namespace puffmere
