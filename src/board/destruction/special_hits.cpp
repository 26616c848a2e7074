/*
 * Turns a hit on one special piece into points, objective counts, a sound and the list of cells
 * its blast takes. A butterfly has a path of its own, because its score depends on how many cells
 * it takes. The other kinds are rows of one table, which gives each either a line shape or, by
 * default, a square.
 */
#include "board/destruction/special_hits.h"

#include "board/destruction/blasts.h"
#include "board/destruction/destruction.h"
#include "board/destruction/hit_show.h"
#include "board/model/block_manager.h"
#include "board/objectives/objectives.h"
#include "board/setup/level_colours.h"

namespace puffmere {
namespace {

using enum PieceKind;

constexpr int butterflyScorePerCell = 100;
constexpr int giftFactor = 3;
constexpr int wrapperSize = 5;
constexpr int smallWrapperSize = 3;

struct Special {
    PieceKind kind;
    int score;
    std::optional<LineShape> lines;  // otherwise a square
    std::string_view sound;
    std::optional<OrderId> counted;
    // Cross and Plus leave this false, so they score the same whether or not they come from a
    // gift.
    bool worthMoreFromGift = false;
};

constexpr Special specials[] = {
    {StripeVertical, 150, LineShape::Column, "StripeBlastClip5", OrderId::Stripe, true},
    {StripeHorizontal, 150, LineShape::Row, "StripeBlastClip5", OrderId::Stripe, true},
    {Wrapper, 250, std::nullopt, "WrapBlastClip", OrderId::Wrapper, true},
    {Cross, 250, LineShape::Diagonals, "", std::nullopt},
    {Plus, 500, LineShape::RowAndColumn, "StripeBlastClip5", std::nullopt},
};

// For example, a Wrapper from a gift scores 250 * 3 = 750.
int giftFactorOf(const Piece& piece) { return piece.values.fromGiftTear ? giftFactor : 1; }

// Its own colour, if the level has no other.
Colour otherColourThan(Colour own) {
    std::vector<Colour> colours = levelColours().ColorComb();
    std::erase(colours, own);
    return colours.empty() ? own : rng().pick(colours);
}

// Two colours go: its own and one picked at random. If they cover 12 cells, the score is 1200, or
// 3600 for a butterfly from a gift.
CellList fireButterfly(BlockManager* b) {
    const Piece& butterfly = *b->_Candy;
    objectives().count(OrderId::Butterfly);
    const Colour second = otherColourThan(butterfly.colour);
    CellList area = blasts().GetAllSameTypedObject(b);
    std::ranges::copy(blasts().GetAllSameTypedObject(second), std::back_inserter(area));
    scoreAt(b, static_cast<int>(area.size()) * butterflyScorePerCell * giftFactorOf(butterfly), butterfly.colour);
    objectives().UpdateCandyCounter(b, false);
    return area;
}

}  // namespace

CellList fireSpecial(BlockManager* b, int specialCase) {
    const Piece& piece = *b->_Candy;
    if (piece.kind == Butterfly) return fireButterfly(b);

    // The result is dereferenced without a check, so a new kind of special needs a row in the
    // table before it may reach this line.
    const Special& special = *std::ranges::find(specials, piece.kind, &Special::kind);
    if (special.counted) objectives().count(*special.counted);
    scoreAt(b, special.score * (special.worthMoreFromGift ? giftFactorOf(piece) : 1), piece.colour);
    // It counts when it is destroyed once more, as a plain balloon; but nothing will fly to show that.
    objectives().UpdateCandyCounter(b, false);
    objectives().UpdateNewCandyCounter(b, true, 1);

    const std::string_view sound = piece.family == Family::ArrowPower ? "plusArrowBlast" : special.sound;
    if (!sound.empty()) PlayClipOnce(sound);
    if (special.lines) return blasts().GetEntireLineByBlock(b, *special.lines, false, false);
    // Only a row without a line shape gets this far, which means Wrapper.
    const int size = specialCase == Destruction::smallWrappers ? smallWrapperSize : wrapperSize;
    return blasts().GetSquareMatrix(b, size, true, true, false, false);
}

}  // namespace puffmere
