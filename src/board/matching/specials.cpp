/*
 * Changes a piece into a special where it lies, with the score, counts, effects and sound that
 * belong to it. A match comes in through AddPowerEffectToProperCandy, which picks the piece,
 * scores it and settles the runs, then hands over to AddPowerEffectToCandy, which hits the cell,
 * shows the change and ends in transform. Placed specials take the same road with default options,
 * while AddPowerEffectToObject goes straight to transform. Calls within one step share
 * powerGenerated, which beforeStep clears.
 */
#include "board/matching/specials.h"

#include "board/chances.h"
#include "board/creatures/creature_looks.h"
#include "board/destruction/cell_damage.h"
#include "board/effects.h"
#include "board/game_play.h"
#include "board/game_process.h"
#include "board/help_state.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/objectives/tournament_counters.h"
#include "board/powers/disco.h"
#include "board/sounds.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/small_animations.h"
#include "engine/render/trail.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

struct PowerRow {
    PowerType type;
    PieceKind kind;
    std::string_view sound;
    int matchScore = 0;
    float tournamentPoints = 0;
    int firstLevel = 0;  // matches make none before the level that teaches it
};

// Searched from the top by type or by kind, and the first hit wins. Two rows have the kind Plus,
// so powerTypeOf gives PowerType::Plus for it and not ArrowPower; exchanging those rows would
// change that. Scores, points and levels left out are 0.
constexpr PowerRow powerRows[] = {
    {PowerType::StripeVertical, PieceKind::StripeVertical, "StripePowerGenerateClip", 120, 1, 1},
    {PowerType::StripeHorizontal, PieceKind::StripeHorizontal, "StripePowerGenerateClip", 120, 1, 1},
    {PowerType::Wrapper, PieceKind::Wrapper, "WrapperPowerGenerateClip", 250, 2, 2},
    {PowerType::Butterfly, PieceKind::Butterfly, "ChocolatePowerGenerateClip", 200, 2.5f, 4},
    {PowerType::Plus, PieceKind::Plus, "StripePowerGenerateClip"},
    {PowerType::ArrowPower, PieceKind::Plus, "WrapperPowerGenerateClip"},
    {PowerType::Rainbow, PieceKind::Rainbow, ""},
    {PowerType::ExtraTime, PieceKind::ExtraTime, ""},
    {PowerType::ExtraMoves, PieceKind::ExtraMoves, ""},
};

// Serves both as the pool for randomPower when it gets no list and as the test for tournament
// points and fireballs.
constexpr std::array matchPowers{PowerType::StripeVertical, PowerType::StripeHorizontal, PowerType::Wrapper,
                                 PowerType::Butterfly};

constexpr int plusScore = 200;
constexpr float tournamentEffectDepth = -7;
constexpr Vec2 swell{0.35f};
constexpr float swellTime = 0.6f;

constexpr Vec3 fireballHome{4, 4, -8};  // when there is no dancer to throw it
constexpr float windUpTime = 0.4f;
constexpr float fireballTime = 0.2f;

template <class Key>
const PowerRow& rowOf(Key key, Key PowerRow::* field) {
    const auto* found = std::ranges::find(powerRows, key, field);
    if (found == std::end(powerRows)) throw std::out_of_range(fmt::format("{} is no special", static_cast<int>(key)));
    return *found;
}

const PowerRow& rowOf(PowerType type) { return rowOf(type, &PowerRow::type); }

bool isMadeByMatches(PowerType type) { return std::ranges::count(matchPowers, type) > 0; }

// With help on, a special waits for its firstLevel, with exceptions. A Butterfly (4) on level 3 is
// refused if there is a map and neither isSpecialEpisode nor isEventLevel holds, but allowed if
// there is no map: then only level 1 holds specials back.
bool mayAppear(PowerType type) {
    if (!tutorialSwitches().showHelp || session().LevelNo >= rowOf(type).firstLevel) return true;
    const Ref<MapScreen> map = controller().map;
    return map ? gamePlay().isSpecialEpisode || map->isEventLevel() : session().LevelNo != 1;
}

// Null when neither the cell nor its runs hold a plain piece. Pieces of other kinds are passed
// over, so a match does not overwrite a special that it contains.
BlockManager* firstPlainOf(BlockManager* blockItem, const Runs& runs) {
    if (blockItem->holds(PieceKind::Plain)) return blockItem;
    for (const CellList& run : runs) {
        for (BlockManager* cell : run) {
            if (cell->holds(PieceKind::Plain)) return cell;
        }
    }
    return nullptr;
}

void scoringForPowerGeneration(PowerType type, const BlockManager* Block) {
    score().AddScore(rowOf(type).matchScore, Block->worldPosition(), Block->_Candy->colour);
}

void treatAsMatched(BlockManager* cell, PowerType type, const PowerOptions& options) {
    cellDamage().DowngradeBlockEnergy(cell, true, HitSource::NewSpecial, {}, options.MatchBlockList);
    if (options.isSwaped && isMadeByMatches(type)) awardTournamentPoints(rowOf(type).tournamentPoints, cell);
}

Routine noSpecial() { co_return; }

Routine throwFireball(const BlockManager* cell, PowerType type) {
    const Ref<Object> dancer = disco().startThrow();
    // Worked out afresh at each call, since the dancer may have moved in between. Only its x and y
    // count; the depth is that of fireballHome.
    const auto hand = [&] { return dancer ? Vec3(Vec2(dancer->worldPosition()), fireballHome.z) : fireballHome; };
    const Ref<Object> fireball =
        spawnEffect(type == PowerType::StripeVertical ? "Effects/DiscoPowerShot" : "Effects/Fireball", hand(), {}, 0);
    scaleTo(fireball, 0.f, windUpTime).reversed().ease(Ease::OutBack);
    co_await seconds(windUpTime);
    // As the party begins, the dancer is still dropping into place.
    if (dancer) fireball->setWorldPosition(hand());
    // The jump to the hand would otherwise stay in the trail as a streak.
    fireball->get<Trail>().clear();
    moveTo(fireball, Vec2(cell->worldPosition()), fireballTime).world().ease(Ease::Linear).realTime();
    PlayClip("dragonThrow");
    co_await seconds(fireballTime);
    despawn(fireball);
    spawnEffectAt("Effects/OnFireBlast", cell->_Block);
}

}  // namespace

PowerType powerTypeOf(PieceKind kind) { return rowOf(kind, &PowerRow::kind).type; }

PowerType randomStripe() { return rng().range(0, 2) == 0 ? PowerType::StripeVertical : PowerType::StripeHorizontal; }

PowerType randomPower(const WeightedList<PowerType>& chances) {
    if (chances.empty()) return rng().pick(matchPowers);
    return drawFrom(chances);
}

void awardTournamentPoints(float points, const BlockManager* cell) {
    if (!tournamentCounters().addBlastPoints(points)) return;
    spawnEffect("Effects/TournamentCollection", cell->worldPosition() + Vec3(0, 0, tournamentEffectDepth));
}

Routine Specials::AddPowerEffectToCandy(BlockManager* Block, PowerType type, PowerOptions options) {
    if (!Block || !Block->_Candy) co_return;
    // A reference of its own, since the cell may lose its piece while the fireball flies.
    const Ref<Piece> piece = Block->_Candy;
    if (options.downgrade) {
        // Counted while the piece still has its old kind and colour, hence before the changes
        // below.
        objectives().UpdateCandyCounter(Block, true);
        objectives().UpdateNewCandyCounter(Block, true, 1);
    }
    if (options.candyNo != Colour::Any) piecePool().changeCandyColor(piece, options.candyNo);
    piece->object().scale = Vec2(1);
    // The cell is hit before the fireball's 0.4 + 0.2 seconds, not when it lands.
    if (options.downgrade) treatAsMatched(Block, type, options);

    if (options.generatedByMove && (isMadeByMatches(type) || type == PowerType::ArrowPower)) {
        // A positive area goes before disco. An ArrowPower gets the plain effect even in disco
        // mode, as fireballs are kept for the specials that matches make.
        if (CellGroups::inAny(cellGroups().positiveAreas, Block)) {
            spawnEffectAt("Effects/StripeGenerationPositive", piece);
        } else if (isMadeByMatches(type) && disco().onFireOn && options.onFireEffect) {
            co_await inlined(throwFireball(Block, type));
        } else {
            spawnEffectAt("Effects/StripeGeneration", piece);
        }
    }
    // It may have burst meanwhile, and be on its way to the pool.
    if (!grid().GetBlockFromCandy(piece)) co_return;
    transform(piece, type);
    if (options.generatedByMove) punchScale(piece, swell, swellTime);
}

// The kind is looked up first, so one that is no special throws even for an empty cell. With a
// valid kind, an empty cell is left alone.
void Specials::placeSpecial(BlockManager* cell, PieceKind kind, Colour colour) {
    start(AddPowerEffectToCandy(cell, powerTypeOf(kind), {.candyNo = colour}));
}

// Not a routine itself: the runs are its caller's, and the caller may be stopped while the special is being shown.
Routine Specials::AddPowerEffectToProperCandy(BlockManager* blockItem, PowerType type, Runs& MatchBlockList,
                                              bool isSwaped) {
    BlockManager* chosen = firstPlainOf(blockItem, MatchBlockList);
    // With no special to make, the cell joins the first run and is destroyed with it. The caller
    // must therefore pass at least one run.
    if (!chosen || !mayAppear(type)) {
        MatchBlockList.front().push_back(blockItem);
        return noSpecial();
    }

    scoringForPowerGeneration(type, chosen);
    // The new special counts and hits as the runs were found.
    PowerOptions options{.downgrade = true,
                         .generatedByMove = true,
                         .onFireEffect = true,
                         .MatchBlockList = MatchBlockList,
                         .isSwaped = isSwaped};
    // The runs come in without the cell itself. If it holds a stripe and a run is A, B, C with A
    // plain, A becomes the special and the run ends up as B, C and the cell. If the cell's own
    // piece is chosen, no run contains it and nothing changes, so the new special is spared. The
    // options took their copy of the runs before this exchange.
    for (CellList& run : MatchBlockList) {
        if (run.remove(chosen)) run.push_back(blockItem);
    }
    return AddPowerEffectToCandy(chosen, type, std::move(options));
}

// Passes by the score, the counters and the effects; a null piece is ignored.
void Specials::AddPowerEffectToObject(Ref<Piece> Candy, PowerType type) {
    if (Candy && type == PowerType::Wrapper) transform(Candy, type);
}

void Specials::transform(Ref<Piece> piece, PowerType type) {
    // A type without a row throws here, before the piece is touched.
    const PowerRow& row = rowOf(type);
    // A timer bomb, say, must stop ticking.
    pieceLists().forget(piece);
    // The stripe cases below add to the piece's look, which a plain balloon does not have, so the
    // kind must change first.
    piece->become(row.kind);
    // Counter and total start out equal: an extraTime of 5 sets both to 5 and shows 5.
    const auto giveBonus = [&](int value) { piece->showCounter(piece->values.counter = piece->values.total = value); };
    switch (type) {
        case PowerType::StripeVertical: piece->look()->add<scaleV>(); break;
        case PowerType::StripeHorizontal: piece->look()->add<scaleH>(); break;
        case PowerType::Butterfly:
            // Must follow the forget above, which would take the piece off its lists again.
            pieceLists().rainbowList.add(piece);
            creatureLooks().bringToLife(piece);
            break;
        // A plus has no matchScore in its row and gets its points here instead, however it was
        // made.
        case PowerType::Plus: score().AddScore(plusScore); break;
        case PowerType::ArrowPower:
            // The kind is Plus here too, so the look and the family are what set it apart.
            piece->showLook("Pieces/ArrowPower");
            piece->family = Family::ArrowPower;
            break;
        case PowerType::ExtraTime: giveBonus(level().general.extraTime); break;
        case PowerType::ExtraMoves: giveBonus(level().general.extraMove); break;
        case PowerType::Wrapper:
        case PowerType::Rainbow: break;
    }
    // Only a special with a sound sets the flag: a rainbow made first leaves the clip to the
    // stripe after it, while two stripes in one step give one clip.
    if (!row.sound.empty() && !std::exchange(powerGenerated, true)) PlayClip(row.sound);
}

}  // namespace puffmere
