/*
 * Puts a number on hitting a piece, a cover or a floor, from the level's objectives as they stand
 * at the moment of the call. A piece's worth is a sum of a small base, its use for an order, its
 * colour and the danger it poses; a cover adds part of what lies beneath it. Nothing is stored, so
 * a number goes stale once the board or the objectives change. The constants are weighed against a
 * hit on a wanted colour, which counts 1.
 */
#include "bot/worth.h"

#include "board/hazards/sucker.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"

namespace puffmere::bot {
namespace {

using enum PieceKind;

constexpr float anyHit = 0.05f;
constexpr float scoringHit = 0.5f;
constexpr float wantedColour = 1;
constexpr float wantedCell = 2.5f;
constexpr float wantedPiece = 4;
// Few moves reach a cell at the rim, so the chance must be taken when it comes.
constexpr float perClosedSide = 0.3f;
constexpr float obstacle = 0.6f;
constexpr float pest = 1.5f;
constexpr float lossOfLevel = 60;
constexpr float blast = 8;

// The pieces whose hit serves an order, and what it is worth when none asks for them.
struct Quarry {
    KindSet kinds;
    std::optional<OrderId> order;
    float otherwise = 0;
    PieceVariant variant = PieceVariant::None;  // if only one serves it
};

// A kind may stand in several rows. A positive egg is worth 4 when either the egg or the angel
// order is open and 0.6 otherwise; a negative one falls back to 1.5, from the devil row. A row
// without an order always gives its fallback.
constexpr Quarry quarries[]{
    {{Licorice}, OrderId::Licorice, obstacle},
    {{Rock}, OrderId::Rock, obstacle},
    {{Gift}, OrderId::Gift, obstacle},
    {{Key}, OrderId::Key},
    {{ObjB}, OrderId::ObjB, obstacle},
    {{Teddy}, OrderId::Teddy},
    {{Egg}, OrderId::AngelEgg, obstacle, PieceVariant::Positive},
    {{Egg}, OrderId::DevilEgg, 0, PieceVariant::Negative},
    {{Bug, Egg}, OrderId::Angel, 0, PieceVariant::Positive},
    {{Bug, Egg}, OrderId::Devil, pest, PieceVariant::Negative},
    {{Bug}, {}, pest, PieceVariant::Spider},
    {{BalloonEater}, OrderId::BalloonEater, pest},
    {{CandyBag}, OrderId::CandyBag},
    {{NettedButterfly}, OrderId::NettedButterfly, obstacle},
    {{BubbleFish}, OrderId::BubbleFish, pest},
    {{Robot}, OrderId::Robot},
    {{PowerBreaker}, OrderId::PowerBreaker, obstacle},
    {{Mine}, OrderId::Mine, obstacle},
    {{Jumper}, OrderId::Jumper, obstacle},
    {{BeeInJar}, OrderId::Bee, obstacle},
    {{DoubleCounterBox, Plane}, OrderId::Plane, obstacle},
    {{ShellGenerator}, OrderId::ShellGenerator, pest},
    {{Locker, OpenLocker}, OrderId::Locker, obstacle},
    {kinds::stripes, OrderId::Stripe},
    {{Wrapper}, OrderId::Wrapper},
    {{Butterfly}, OrderId::Butterfly},
    {{ColourGenerator, Rocket, DiscoBall}, {}, obstacle},
    {{ExtraMoves, ExtraTime, Dart}, {}, wantedPiece},
};

bool wants(std::optional<OrderId> order) { return order && objectives().isOpen(*order); }

float worthAsQuarry(const Piece& piece) {
    float worth = 0;
    for (const Quarry& quarry : quarries) {
        const bool fits = quarry.variant == PieceVariant::None || quarry.variant == piece.variant;
        // Takes the best matching row instead of adding them up, so a piece that serves two open
        // orders still counts 4.
        if (fits && quarry.kinds.contains(piece.kind))
            worth = std::max(worth, wants(quarry.order) ? wantedPiece : quarry.otherwise);
    }
    return worth;
}

bool anyHungry(const PieceList& pieces, Colour colour) {
    return std::ranges::any_of(pieces,
                               [&](const auto& piece) { return piece->colour == colour && !piece->values.spent; });
}

float worthOfColour(const Piece& piece) {
    const PieceLists& lists = pieceLists();
    // A key that fits a waiting lock is judged by that lock alone, and the colour sums below do
    // not apply.
    if (piece.kind == Key && anyHungry(lists.LockContainer, piece.colour))
        return wants(OrderId::Lock) ? wantedPiece : pest;
    if (!(kinds::firesOnTap | KindSet{Plain, Plane}).contains(piece.kind)) return 0;

    // These uses add up: a colour that is ordered, with a colour blast that no order asks for and
    // a power charger both waiting for it, gives 1 + 0.3 + 0.3 = 1.6.
    float worth = wants(orderFor(piece.colour)) || bossHealth().isHurtBy(piece.colour) ? wantedColour : 0;
    if (anyHungry(lists.colorBlastContainer, piece.colour))
        worth += wants(OrderId::ColourBlast) ? wantedColour : obstacle / 2;
    if (anyHungry(lists.PowerChargerContainer, piece.colour)) worth += obstacle / 2;
    // A plane's colour worth is multiplied by its counter, up to 8, so a worth of 1 with a counter
    // of 12 gives 8.
    return piece.kind == Plane ? worth * std::min(static_cast<float>(piece.values.counter), blast) : worth;
}

// The nearer the harm, the more it is worth to prevent it; harm that comes after the last move is none.
float urgency(float harm, int movesUntil) {
    // With 4 moves left, a bomb at 5 counts nothing; with 5 or more left it counts 60 / 5 = 12. A
    // timed level has no last move, so nothing is dropped there. The lower bound of 1 avoids
    // dividing by zero at a counter of 0.
    const bool comesTooLate = !moves().isTimed() && movesUntil > moves().left();
    return comesTooLate ? 0 : harm / static_cast<float>(std::max(movesUntil, 1));
}

float worthAsThreat(const Piece& piece, const BlockManager& cell) {
    switch (piece.kind) {
        case TimerBomb: return urgency(lossOfLevel, piece.values.counter);
        case CounterObject: return urgency(blast, piece.values.counter);
        case Sucker: return &cell == sucker().suckingObject ? wantedPiece : 0;
        case Robot: {
            // The distance is the number of rows left to walk, counting the one the robot stands
            // in: on a board of 9 rows, one in row 8 on its way down has 1 and scores the full 60.
            const bool walksUp = std::ranges::count(pieceLists().movingUpObjectList, cell._Candy) > 0;
            return urgency(lossOfLevel, walksUp ? cell._RowID + 1 : grid().TotalRowCount - cell._RowID);
        }
        default: return 0;
    }
}

float hardToReach(const BlockManager* cell) {
    const auto open =
        std::ranges::count_if(cell->_AdjacentBlocks, [](auto* other) { return !isGap(other->_BlockType); });
    // A side counts as closed when it holds a gap or has no neighbour listed. Four open sides give
    // 1, three give 1.3 and two give 1.6.
    return 1 + perClosedSide * static_cast<float>(4 - open);
}

}  // namespace

float worthOfHit(const Piece& piece, const BlockManager& cell) {
    return (objectives().isPending(Objective::Score) ? scoringHit : anyHit) + worthAsQuarry(piece) +
           worthOfColour(piece) + worthAsThreat(piece, cell);
}

float worthOfCoverHit(BlockManager* cell) {
    const auto wantedIf = [&](bool wanted, float otherwise) {
        return wanted ? wantedCell * hardToReach(cell) : otherwise;
    };
    // Rings and birds are settled first, by their group, and return before the cover of the cell's
    // own code is consulted.
    if (cellGroups().hasBorrowedCode(cell)) {
        const bool isRing = cellGroups().isRingggBlock(cell);
        return wantedIf(isRing ? wants(OrderId::Ring) : objectives().isPending(Objective::Birds), obstacle);
    }
    const Cover cover = layersOf(cell->_BlockType).cover;
    if (cover == Cover::None || cover == Cover::Gap || cover == Cover::JamSource) return 0;

    // What lies underneath counts in part, since this hit only brings it closer: the floor in
    // full, the piece by half its use for orders. Wanted stone over wanted jelly and a wanted
    // piece, with four open sides, gives 2.5 + 2.5 + 2 = 7.
    const float hidden = worthOfFloorHit(cell) + (cell->_Candy ? worthAsQuarry(*cell->_Candy) / 2 : 0);
    switch (cover) {
        case Cover::Stone: return hidden + wantedIf(objectives().isPending(Objective::Stone), obstacle);
        case Cover::Layered: return hidden + wantedIf(wants(OrderId::LayeredCover), obstacle);
        case Cover::Cloud: return hidden + wantedIf(wants(OrderId::Cloud), obstacle);
        case Cover::Jam: return hidden + wantedIf(wants(OrderId::Jam), pest);
        default: return hidden + obstacle;
    }
}

float worthOfFloorHit(BlockManager* cell) {
    if (layersOf(cell->_BlockType).jellyLayers == 0) return 0;
    // Jelly matters for two reasons: as an objective itself, or because it lies over a gummy while
    // that order is open. Without either, clearing it is worth nothing.
    const bool hidesGummy = wants(OrderId::Gummy) && CellGroups::inAny(cellGroups().GummyBlocksLists, cell);
    return hidesGummy || objectives().isPending(Objective::Jelly) ? wantedCell * hardToReach(cell) : 0;
}

}  // namespace puffmere::bot
