/*
 * Chooses the boss's next attack and its cell from what the board holds at that moment. Darts on
 * plain cells are tried first with a draw of their own; if that yields nothing, the general list
 * of surprises is drawn from. The kind of attack then decides which list of cells the target is
 * picked from, and an empty list leaves the target null.
 */
#include "board/hazards/boss_attack.h"

#include "board/hazards/dart_attacks.h"
#include "board/hazards/surprises.h"
#include "board/model/grid.h"

namespace puffmere {
namespace {

using enum NegativeSurprise;

constexpr NegativeSurprise lastUsualAttack = SixLayerCover;

bool offers(const WeightedList<NegativeSurprise>& attacks, NegativeSurprise id) {
    return std::ranges::any_of(attacks.entries, [id](const auto& entry) { return entry.id == id; });
}

// Nothing when he lets the darts be.
std::optional<NegativeSurprise> drawDartAttack(const BossSettings& settings, bool hasRoomForTNT) {
    // Outside the second mode he throws one or two layers of goo at a dart. In that mode the
    // level's own list applies, or the general one if it is empty.
    if (settings.mode != BossMode::Second) return rng().pick(std::array{Sticky, DoubleSticky});
    const WeightedList<NegativeSurprise>& attacks = settings.objectToAttackDart;
    if (attacks.empty()) return drawSurprise(settings.bossSurprise, lastUsualAttack);
    if (hasRoomForTNT || !offers(attacks, SeveralCounters)) return drawSurprise(attacks, {});
    // Dynamite is on the list but no dart has a free balloon beside it. Drawing could land on it,
    // so he falls back on spreading goo, or leaves the darts alone if that is not offered.
    return offers(attacks, SeveralSticky) ? std::optional(SeveralSticky) : std::nullopt;
}

}  // namespace

std::optional<BossAttack> chooseAttack(const BossSettings& settings) {
    const auto isDart = [](const BlockManager* cell) { return cell->holds(PieceKind::Dart); };
    const CellList balloons = grid().cellsWhere(std::mem_fn(&BlockManager::holdsFreeBalloon));
    const CellList darts = grid().cellsWhere(isDart);
    if (balloons.empty() && darts.empty()) return std::nullopt;

    const CellList dartValidBlockList = grid().cellsWhere(
        [&](const BlockManager* cell) { return isDart(cell) && cell->_BlockType == CellCode::Plain; });
    const CellList roomForTNT =
        offers(settings.objectToAttackDart, SeveralCounters) ? isTNTAttackPossible(dartValidBlockList) : CellList();

    const auto dartAttack = dartValidBlockList.empty() ? std::nullopt : drawDartAttack(settings, !roomForTNT.empty());
    BossAttack attack{.caseId = dartAttack ? *dartAttack : drawSurprise(settings.bossSurprise, lastUsualAttack),
                      .atDarts = dartAttack.has_value()};

    // Relies on the goo attacks standing together in the enum, from Sticky to SeveralSticky; a new
    // value placed between them would count as goo.
    const bool isGoo = attack.caseId >= Sticky && attack.caseId <= SeveralSticky;
    // Goo from the general draw may go to any dart, even one whose cell is not plain.
    const CellList& gooTargets = attack.atDarts ? dartValidBlockList : darts;
    const CellList& finalBlockList = attack.caseId == SeveralCounters ? roomForTNT : isGoo ? gooTargets : balloons;
    if (!finalBlockList.empty()) attack.target = rng().pick(finalBlockList);
    return attack;
}

}  // namespace puffmere
