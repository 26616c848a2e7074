/*
 * Translates the ids of pieces that come from the top into piece specs by one table, and answers
 * questions about the ids. Several ids can give the same spec, so isBunch and isShell go by the id
 * itself, and carriesCounter uses both the kind and the id.
 */
#include "level/from_top_id.h"

#include "level/id_table.h"

namespace puffmere {
namespace {

constexpr IdRow row(FromTopId id, PieceKind kind, PieceVariant variant = PieceVariant::None) {
    return {static_cast<int>(id), kind, IdSpan::One, variant};
}

// One row stands for a run of ids, one for each colour, so only the first id is named.
constexpr IdRow perColour(FromTopId first, PieceKind kind) {
    return {static_cast<int>(first), kind, IdSpan::PerColour};
}

// Licorice and Shell give the same spec, and so do LayeredLicorice and LayeredShell.
constexpr IdRow fromTopIds[] = {
    row(FromTopId::Butterfly, PieceKind::Butterfly),
    row(FromTopId::Licorice, PieceKind::Licorice),
    row(FromTopId::Rainbow, PieceKind::Rainbow),
    row(FromTopId::Rock, PieceKind::Rock),
    row(FromTopId::Frog, PieceKind::Frog),
    row(FromTopId::StripeHorizontal, PieceKind::StripeHorizontal),
    row(FromTopId::StripeVertical, PieceKind::StripeVertical),
    row(FromTopId::Wrapper, PieceKind::Wrapper),
    row(FromTopId::TimerBomb, PieceKind::TimerBomb),
    row(FromTopId::ExtraTime, PieceKind::ExtraTime),
    row(FromTopId::ExtraMoves, PieceKind::ExtraMoves),
    perColour(FromTopId::FirstColourBlast, PieceKind::ColourBlast),
    perColour(FromTopId::FirstGift, PieceKind::Gift),
    perColour(FromTopId::FirstKey, PieceKind::Key),
    row(FromTopId::Ingredient, PieceKind::Ingredient),
    row(FromTopId::DiscoBall, PieceKind::DiscoBall),
    row(FromTopId::AngelEgg, PieceKind::Egg, PieceVariant::Positive),
    row(FromTopId::DevilEgg, PieceKind::Egg, PieceVariant::Negative),
    row(FromTopId::Teddy, PieceKind::Teddy),
    row(FromTopId::Shell, PieceKind::Licorice),
    row(FromTopId::BalloonEater, PieceKind::BalloonEater),
    row(FromTopId::LayeredLicorice, PieceKind::Licorice, PieceVariant::TwoLayers),
    row(FromTopId::LayeredShell, PieceKind::Licorice, PieceVariant::TwoLayers),
    row(FromTopId::CounterObject, PieceKind::CounterObject),
    perColour(FromTopId::FirstCandyBag, PieceKind::CandyBag),
    perColour(FromTopId::FirstBunch, PieceKind::Plain),
    perColour(FromTopId::FirstMystery, PieceKind::Mystery),
    row(FromTopId::DoubleCounterBox, PieceKind::DoubleCounterBox),
};

}  // namespace

// An id without a row gives a default PieceSpec rather than an error.
PieceSpec pieceOf(FromTopId id) { return lookUp(fromTopIds, static_cast<int>(id)).value_or(PieceSpec{}); }

// Relies on the order of the ids: whatever stands between FirstBunch and FirstMystery counts as a
// bunch.
bool isBunch(FromTopId id) { return id >= FromTopId::FirstBunch && id < FromTopId::FirstMystery; }

bool isShell(FromTopId id) { return id == FromTopId::Shell || id == FromTopId::LayeredShell; }

// Shells and bunches are checked by id because their kinds, Licorice and Plain, are wider: by kind
// alone, FromTopId::Licorice would carry a counter too.
bool carriesCounter(FromTopId id) {
    const PieceKind kind = pieceOf(id).kind;
    return kind == PieceKind::ColourBlast || kind == PieceKind::Gift || kind == PieceKind::CounterObject ||
           isShell(id) || isBunch(id);
}

}  // namespace puffmere
