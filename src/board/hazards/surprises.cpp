/*
 * Turns a surprise into a change on one cell. generateAsPerPro draws an id from the level's
 * chances for the given source and hands it to the good, bad or spider routine, and the first two
 * translate the id into a piece, a cell code or both. The helpers keep the objectives and the list
 * of jammed cells in step with what the cell loses and gains, so a code must not be set past them.
 * A boss draws nothing here, though the bad routine knows him as a source.
 */
#include "board/hazards/surprises.h"

#include "board/creatures/walkers.h"
#include "board/destruction/cell_damage.h"
#include "board/effects.h"
#include "board/hazards/dart_attacks.h"
#include "board/hazards/webs.h"
#include "board/help_state.h"
#include "board/matching/specials.h"
#include "board/model/block_manager.h"
#include "board/model/cell_groups.h"
#include "board/model/piece_factory.h"
#include "board/model/piece_pool.h"
#include "board/objectives/objectives.h"
#include "board/powers/power_bar.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

// The ends of the built-in ranges.
constexpr PositiveSurprise lastUsualBlessing = PositiveSurprise::DiscoBall;
constexpr NegativeSurprise lastUsualCurse = NegativeSurprise::PinkLock;
constexpr NegativeSurprise lastUsualBlast = NegativeSurprise::LayeredLicorice;
constexpr std::array usualWebs{SpiderSurprise::OneCell, SpiderSurprise::Square, SpiderSurprise::SideBySide,
                               SpiderSurprise::Stacked};

// For a frog on a level that had not reckoned with any.
constexpr int frogInterval = 3;

bool mysteryIsGood(const SurpriseSettings& settings) {
    // A zero settles it without a draw, and two zeros make it bad. Otherwise posMysteryProb alone
    // decides, as a percentage: at 30, a draw of 29 is good and one of 30 is bad.
    if (settings.posMysteryProb == 0) return false;
    return settings.negMysteryProb == 0 || static_cast<float>(rng().range(0, 100)) < settings.posMysteryProb;
}

NegativeSurprise drawDevilSurprise() {
    // The lesson fixes the outcome for as long as teachingDevil is set, and nothing here clears
    // it. drawWeb, by contrast, uses up its flag with the first web.
    if (!help().teachingDevil) return drawSurprise(level().surprises.negBugSurprise, lastUsualCurse);
    powerBar().showPowers();
    return NegativeSurprise::DoubleJelly;
}

SpiderSurprise drawWeb() {
    if (std::exchange(help().teachingSpider, false)) return SpiderSurprise::Square;
    const WeightedList<SpiderSurprise>& chances = level().surprises.spiderSurprise;
    // A level without chances gets one of the usual webs, so drawSurprise is only called with a
    // list that has entries.
    return chances.empty() ? rng().pick(usualWebs) : drawSurprise(chances, {});
}

// The level's number for such a piece, by the colour that the surprise names.
std::optional<int> valueFor(PieceSpec spec, SurpriseSource source) {
    const SurpriseSettings& settings = level().surprises;
    switch (spec.kind) {
        case PieceKind::ExtraMoves: return settings.moveCount[spec.colour];
        case PieceKind::ExtraTime: return settings.timeCount[spec.colour];
        case PieceKind::ColourBlast: return settings.hcCount[spec.colour];
        case PieceKind::Gift: return settings.giftCount[spec.colour];
        // Locks alone depend on the source, with a table each for the boss, for counter objects
        // and for all others.
        case PieceKind::Lock:
            if (source == SurpriseSource::Boss) return level().boss.lockCountFromBoss[spec.colour];
            return (source == SurpriseSource::CounterObject ? settings.lockCountCounter
                                                            : settings.lockCount)[spec.colour];
        default: return std::nullopt;
    }
}

// An order for one of these kinds wants the new piece as well.
constexpr std::pair<PieceKind, OrderId> growingOrders[] = {
    {PieceKind::ColourBlast, OrderId::ColourBlast}, {PieceKind::Gift, OrderId::Gift}, {PieceKind::Lock, OrderId::Lock},
    {PieceKind::Licorice, OrderId::Licorice},       {PieceKind::ObjB, OrderId::ObjB},
};

void makePiece(BlockManager* cell, PieceSpec spec, SurpriseSource source) {
    pieceFactory().Generate(cell, spec, {.value = valueFor(spec, source)});
    // Only an interval of 0 is filled in, so one that the level or an earlier frog has set stays.
    if (spec.kind == PieceKind::Frog && walkers().rockInterval == 0) walkers().rockInterval = frogInterval;
    for (const auto& [kind, order] : growingOrders) {
        if (kind == spec.kind) objectives().raiseOrder(order);
    }
}

// One id of each source's stands for two-layer licorice.
NegativeSurprise meaningOf(NegativeSurprise id, SurpriseSource source) {
    // The same id can thus differ by source: OneLayerCover becomes licorice for a mystery but
    // stays a cover for the boss. Counter objects have no such alias.
    if (source == SurpriseSource::CounterObject) return id;
    const NegativeSurprise alias =
        source == SurpriseSource::Boss ? NegativeSurprise::BlueObjB : NegativeSurprise::OneLayerCover;
    return id == alias ? NegativeSurprise::LayeredLicorice : id;
}

void emptyCell(BlockManager* cell) {
    // The cell gives up its piece before the pool gets it, so the two do not share it. The column
    // is noted even if the cell had no piece.
    const Ref<Piece> piece = cell->release();
    if (piece) piece->setVisible(false);
    piecePool().RecycleThisCandy(piece);
    work().affectedColumns.add(cell->_ColumnID);
}

// A bug also flies out from under a cover. One that its surprise replaces is as good as cleared.
void writeOffCover(BlockManager* cell) {
    // The old code tells what is lost, so this must run before setCode. Stone is taken off by its
    // number of layers, while jam and a layered cover count as one each, the latter only if its
    // layers are balloons.
    const CellLayers old = layersOf(cell->_BlockType);
    if (old.cover == Cover::Stone) {
        objectives().stoneCounter -= old.coverLayers;
        objectives().updateStoneTxt();
    } else if (old.cover == Cover::Jam) {
        objectives().count(OrderId::Jam);
        cellGroups().InfectedBlocks.remove(cell);
    } else if (old.cover == Cover::Layered && cell->layerKind == LayerKind::Balloons) {
        objectives().count(OrderId::LayeredCover);
    }
}

// The cell's jelly goes with its old code, and so must go from the count: no hit could ever reach it again.
void replaceLayers(BlockManager* cell, CellCode code) {
    writeOffCover(cell);
    const CellLayers layers = layersOf(code);
    // The count moves by the difference: going from two jelly layers to none takes off 2. The cell
    // must still have its old code here.
    objectives().jellyCounter += layers.jellyLayers - layersOf(cell->_BlockType).jellyLayers;
    objectives().updateJellyTxt();
    if (layers.cover == Cover::Stone) {
        objectives().stoneCounter += layers.coverLayers;
        objectives().updateStoneTxt();
    }
    if (layers.cover == Cover::Layered) objectives().raiseOrder(OrderId::LayeredCover);
    // writeOffCover has read the old kind by now, so it may be overwritten.
    cell->layerKind = LayerKind::Balloons;
    cell->setCode(code);
}

}  // namespace

void fillCell(BlockManager* cell) {
    if (!cell->_Candy) cell->receive(piecePool().GetNewCandy());
    // A piece that is still on its way is stopped and put in its place, so that the surprise
    // appears on the cell itself.
    cell->_Candy->stopMoving();
    cell->_Candy->object().position = {cell->position(), 0};
}

void Surprises::generateAsPerPro(BlockManager* b, SurpriseSource type) {
    const SurpriseSettings& settings = level().surprises;
    const auto bless = [&](const WeightedList<PositiveSurprise>& chances) {
        // A good surprise works on a piece, so the cell gets one first. The bad routine sees to
        // this itself, since some of its codes leave the cell empty.
        fillCell(b);
        positiveGenerations(b, drawSurprise(chances, lastUsualBlessing));
        spawnEffectAt("Effects/Sparkle", b->_Block);
    };
    const auto curse = [&](NegativeSurprise id) {
        // It runs as a routine of its own, so this method does not wait while several sticky
        // objects are made.
        start(nagativeGenerations(b, id, type));
        spawnEffectAt("Effects/Hazards/Curse", b->_Block);
    };

    switch (type) {
        case SurpriseSource::Angel: return bless(settings.posBugSurprise);
        case SurpriseSource::Devil: return curse(drawDevilSurprise());
        case SurpriseSource::Spider: return spiderGenerations(b, drawWeb());
        case SurpriseSource::CounterObject: return curse(drawSurprise(settings.counterSurprise, lastUsualBlast));
        case SurpriseSource::Mystery:
            if (mysteryIsGood(settings)) return bless(settings.posMysterySurprise);
            return curse(drawSurprise(settings.negMysterySurprise, lastUsualCurse));
        case SurpriseSource::Boss: return;  // he chooses his own, together with his target
    }
}

void Surprises::positiveGenerations(BlockManager* b, PositiveSurprise caseId) {
    const std::optional<PieceSpec> spec = pieceOf(caseId);
    if (!spec) return;
    // A random stripe has its direction drawn here and goes onto the present piece through
    // specials; the spec adds only the colour.
    if (isRandomStripe(caseId)) {
        start(specials().AddPowerEffectToCandy(b, randomStripe(), {.candyNo = spec->colour}));
    } else {
        // Angel stands for good mysteries too. The source matters only for the number on a lock.
        makePiece(b, *spec, SurpriseSource::Angel);
    }
}

Routine Surprises::nagativeGenerations(BlockManager* b, NegativeSurprise caseId, SurpriseSource mode) {
    // Everything below goes by the translated id, so this has to come first.
    caseId = meaningOf(caseId, mode);
    const std::optional<CellCode> code = cellCodeOf(caseId);
    // Only a code that cannot hold a piece empties the cell. An id without any code still gets a
    // piece at rest.
    if (code && !layersOf(*code).holdsPiece) {
        emptyCell(b);
    } else {
        fillCell(b);
    }
    // The blast hits what the cell wore before, so it has to come ahead of the new layers.
    if (mode == SurpriseSource::CounterObject && codes::wornByCounterBlast.contains(b->_BlockType))
        cellDamage().DowngradeBlockEnergy(b, false, HitSource::Blast);

    if (code) replaceLayers(b, *code);
    // An id may bring both a code and a piece; the piece comes second, onto a cell that already
    // has its new layers.
    if (const std::optional<PieceSpec> spec = pieceOf(caseId)) makePiece(b, *spec, mode);
    switch (caseId) {
        case NegativeSurprise::Sticky: GenerateStickyObject(b, 1); break;
        case NegativeSurprise::DoubleSticky: GenerateStickyObject(b, 2); break;
        // This is the one case the routine waits for; the others are done at once.
        case NegativeSurprise::SeveralSticky: co_await generateMultipleStickyObjects(b); break;
        case NegativeSurprise::SeveralCounters: generateMultipleTNTObjects(b); break;
        default: break;
    }
}

}  // namespace puffmere
