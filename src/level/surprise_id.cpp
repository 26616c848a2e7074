/*
 * Turns a surprise's id into the piece it makes or the code it gives its cell. The pieces come
 * from two tables, one for each enum, because the same number means different things in the two;
 * the overload of pieceOf picks the table. Cell codes come from arrays indexed by the id's
 * distance from the start of its range, so their order must follow the enum.
 */
#include "level/surprise_id.h"

#include <array>

#include "level/id_table.h"

namespace puffmere {
namespace {

template <class Id>
constexpr IdRow row(Id id, PieceKind kind, IdSpan span = IdSpan::One, PieceVariant variant = PieceVariant::None) {
    return {static_cast<int>(id), kind, span, variant};
}

// Eight ids: one without a colour, then seven with one. FirstStripe at 9 thus fills 9 to 16, and
// FirstWrapper follows at 17.
constexpr IdSpan block = IdSpan::AnyThenPerColour;

constexpr IdRow positivePieces[] = {
    row(PositiveSurprise::FirstRecolour, PieceKind::Plain, block),
    row(PositiveSurprise::Butterfly, PieceKind::Butterfly),
    row(PositiveSurprise::FirstStripe, PieceKind::StripeVertical, block),
    row(PositiveSurprise::FirstWrapper, PieceKind::Wrapper, block),
    row(PositiveSurprise::FirstExtraMoves, PieceKind::ExtraMoves, block),
    row(PositiveSurprise::FirstColourBlast, PieceKind::ColourBlast, block),
    row(PositiveSurprise::FirstGift, PieceKind::Gift, block),
    row(PositiveSurprise::FirstKey, PieceKind::Key, block),
    row(PositiveSurprise::FirstExtraTime, PieceKind::ExtraTime, block),
    row(PositiveSurprise::DiscoBall, PieceKind::DiscoBall),
    row(PositiveSurprise::FirstCross, PieceKind::Cross, block),
    row(PositiveSurprise::FirstStripeHorizontal, PieceKind::StripeHorizontal, block),
    row(PositiveSurprise::FirstStripeVertical, PieceKind::StripeVertical, block),
};

// ObjB needs two rows because its colourless id, 43, comes after the coloured ones, 36 to 42, and
// not before them as in a block.
constexpr IdRow negativePieces[] = {
    row(NegativeSurprise::Licorice, PieceKind::Licorice),
    row(NegativeSurprise::Frog, PieceKind::Frog),
    row(NegativeSurprise::FirstLock, PieceKind::Lock, block),
    row(NegativeSurprise::BlueObjB, PieceKind::ObjB, IdSpan::PerColour),
    row(NegativeSurprise::AnyObjB, PieceKind::ObjB),
    row(NegativeSurprise::LayeredLicorice, PieceKind::Licorice, IdSpan::One, PieceVariant::TwoLayers),
};

using enum CellCode;

// The id itself is the index: NegativeSurprise::DoubleJelly is 16 and finds DoubleJelly at index
// 16. Moving or inserting an entry changes what the later ids give.
constexpr std::array replacedLayers{
    Empty,
    Stone2DoubleJelly,
    Stone2Jelly,
    Stone2,
    Stone1DoubleJelly,
    Stone1Jelly,
    Stone1,
    EmptyStone2DoubleJelly,
    EmptyStone2Jelly,
    EmptyStone2,
    EmptyStone1DoubleJelly,
    EmptyStone1Jelly,
    EmptyStone1,
    WireDoubleJelly,
    WireJelly,
    Wire,
    DoubleJelly,
    Jelly,
    EmptyDoubleJelly,
    EmptyJelly,
};

constexpr std::array layeredCovers{Layer1, Layer2, Layer3, Layer4, Layer5, Layer6};

}  // namespace

std::optional<PieceSpec> pieceOf(PositiveSurprise id) {
    // The first row's block begins at id 0, which must change nothing, so it is stopped before the
    // lookup; ids 1 to 7 go on to the table.
    if (id == PositiveSurprise::FirstRecolour) return std::nullopt;
    return lookUp(positivePieces, static_cast<int>(id));
}

std::optional<PieceSpec> pieceOf(NegativeSurprise id) { return lookUp(negativePieces, static_cast<int>(id)); }

// True for 9 to 16. pieceOf gives these the same vertical kind as the block at 82, so only the id
// tells them apart.
bool isRandomStripe(PositiveSurprise id) {
    return id >= PositiveSurprise::FirstStripe && id < PositiveSurprise::FirstWrapper;
}

std::optional<CellCode> cellCodeOf(NegativeSurprise id) {
    // A negative id would become a huge index here, but neither range below admits it.
    const auto index = static_cast<std::size_t>(id);
    if (id >= NegativeSurprise::EmptyCell && id < NegativeSurprise::Licorice) return replacedLayers.at(index);
    if (id >= NegativeSurprise::OneLayerCover && id < NegativeSurprise::BlueObjB) {
        // Id 32 gives index 32 - 30 = 2, which is Layer3.
        return layeredCovers.at(index - static_cast<std::size_t>(NegativeSurprise::OneLayerCover));
    }
    return std::nullopt;
}

}  // namespace puffmere
