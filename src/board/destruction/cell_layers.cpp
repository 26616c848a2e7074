/*
 * Removes one layer from a cell and pays for it. wearLayer looks up the cell's code with
 * transitionOf and hands the resulting step to the handler for its kind of wear. The handler puts
 * the new code on the cell and adds the points, order counts, sounds and effects that belong to
 * that layer. Webs and the last sticky or bubble layer replace the table's code with the one that
 * the cell had stored. Cloud and layer hits are also noted in cellDamage, which keeps them beyond
 * the step.
 */
#include "board/destruction/cell_layers.h"

#include "board/destruction/cell_damage.h"
#include "board/destruction/cell_transitions.h"
#include "board/destruction/hit_show.h"
#include "board/game_play.h"
#include "board/hazards/spreading_jam.h"
#include "board/model/block_manager.h"
#include "board/model/cell_groups.h"
#include "board/objectives/collection.h"
#include "board/objectives/objectives.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"

namespace puffmere {
namespace {

constexpr int stoneScore = 1000;
constexpr int jellyScore = 500;
constexpr int wireScore = 1500;
constexpr int jamScore = 150;
constexpr int bubbleScore = 250;
constexpr int parachuteScore = 5000;
constexpr float crumbleTime = 0.4f;
constexpr float crumbleAngle = -14.4f;
constexpr float crumbleSwing = 0.05f;

// The rules go on at once; a copy of the old stone stands in for the cover while it shakes itself apart.
void WallNutDestroyCall(BlockManager* b, bool full) {
    PlayClipOnce(full ? "wallnutBreakFull" : "wallnutBreakHalf");
    Object& cover = b->_BlockOuterSprite();
    Object& crumbling = cover.clone();
    crumbling.name = "crumbling";
    // Set outright, since a cover still hidden by a hit less than 0.4 seconds ago could give an
    // invisible copy.
    crumbling.opacity = 1;
    cover.opacity = 0;
    rotateBy(crumbling, crumbleAngle, crumbleSwing).ease(Ease::Linear).pingPong();
    crumbling.destroy(crumbleTime);
    // By now the cover wears the look of the new code, so it can be shown again.
    cellDamage().after(crumbleTime, [b] {
        b->_BlockOuterSprite().opacity = 1;
        showHit("Stone", b->_Block);
    });
}

void wearStone(BlockManager* cell, CellTransition step) {
    --objectives().stoneCounter;
    objectives().updateStoneTxt();
    // UnscoredStone still lowers the stone counter; it only earns no points.
    if (step.wear == Wear::Stone) scoreAt(cell, stoneScore);
    const int left = layersOf(step.to).coverLayers;
    if (left <= 1) {
        // The crumbling copy has to be taken before setCode below changes the look of the cover.
        WallNutDestroyCall(cell, left == 0);
    } else {
        showHit("StoneChips", cell->_Block);
    }
    cell->setCode(step.to);
}

void JellyDestroy(BlockManager* b, CellTransition step) {
    // The counter falls once per layer, so a double jelly lowers it twice before the cell is
    // clear.
    --objectives().jellyCounter;
    objectives().updateJellyTxt();
    scoreAt(b, jellyScore);
    const bool isUpper = layersOf(step.from).jellyLayers == 2;
    PlayClipOnce(fmt::format("{}{}", isUpper ? "webBlastLow" : "webBlastHigh", seasonSuffix()));
    showHit("Jelly", b->_Block, {{"floor", fmt::format("{}{}", isUpper ? "DoubleJelly" : "Jelly", seasonSuffix())}});
    b->setCode(step.to);
}

void destroySpreadInfection(BlockManager* Block, CellTransition step) {
    Block->setCode(step.to);
    showHit("Jam", Block->_Block);
    PlayClip("cloudBlast");
    objectives().count(OrderId::Jam);
    cellGroups().InfectedBlocks.remove(Block);
    scoreAt(Block, jamScore);
    spreadingJam().infectBlockWithSpreadJam = false;
}

void cutWire(BlockManager* cell, CellTransition step) {
    cell->setCode(step.to);
    scoreAt(cell, wireScore);
    if (cell->_Candy) showHit("Wire", cell->_Candy);
}

// A piece may have come or gone since the cell was covered.
CellCode uncovered(const BlockManager* cell, CellCode former) {
    return cell->_Candy ? codeWithPiece(former) : codeWithoutPiece(former);
}

void tearWeb(BlockManager* cell, CellTransition step) {
    if (step.to == CellCode::Web) {
        // The first tear changes just the code and the picture; the hidden code stays stored until
        // the second.
        cell->_BlockType = step.to;
        cell->_BlockOuterSprite().get<Sprite>().setSprite("spider1");
        return;
    }
    Object& web = cell->_BlockOuterSprite();
    // The cover object stays with the cell, so the web's turn and mirroring are undone before
    // another cover uses it.
    web.rotation = 0;
    web.get<Sprite>().flipX = web.get<Sprite>().flipY = false;
    // Takes out the hidden code and leaves the table's Plain in its place, so that a later web
    // does not find an old one.
    cell->setCode(uncovered(cell, std::exchange(cell->codeUnderWeb, step.to)));
    PlayClip("webBreak");
    showHit("Web", cell->_Block);
}

void CollectParachute(BlockManager* block) {
    if (!collection().icon(OrderId::Cloud)) return;
    collection().flyToOrder(standIn("Creatures/Parachute", block), OrderId::Cloud, flights::takeOff);
}

void thinCloud(BlockManager* cell, CellTransition step) {
    cell->setCode(step.to);
    PlayClip("cloudFade");
    showHit("Cloud", cell->_Block);
    cellDamage().cloudLayerDowngraded.push_back(cell);
    // Each hit is noted above, but the order and the points wait for the last: a Cloud3 cell needs
    // three hits to count once.
    if (step.from != CellCode::Cloud1) return;
    objectives().count(OrderId::Cloud);
    scoreAt(cell, parachuteScore);
    CollectParachute(cell);
}

void popBunchBalloon(Object& bunch, int layers) {
    constexpr int leakingAt = 4;
    constexpr int starsFrom = 2;
    // The colours of the bunch's balloons, from the last to the first to go.
    constexpr std::array colours{Colour::Yellow, Colour::Pink, Colour::Blue,
                                 Colour::Purple, Colour::Blue, Colour::Pink};
    // The layers are those before the hit and must be 1 to 6: at 6, pip6 goes with the sixth
    // colour, pink, and at 1, pip1 goes with yellow.
    const Object& balloon = bunch.child(fmt::format("body/pip{}", layers));
    spawnEffect("Effects/Burst", balloon.worldPosition() + Vec3(0, 0, effectDepth),
                coloured(colours.at(static_cast<std::size_t>(layers - 1))));
    PlayClip(layers <= starsFrom ? "slLastBalloonPopStar" : "slPopBalloon");
    if (layers == leakingAt) PlayClip("slLastBalloonAir");
    if (layers <= starsFrom) spawnEffectAt("Effects/Sparkle", bunch);
}

void sixLayerHitAnim(BlockManager* b, int layers) {
    cellDamage().sixLayerDowngraded.push_back(b);
    const Ref<Object> layer = b->layerObject();
    if (layer) layer->get<Animator>().trigger("hit");
    switch (b->layerKind) {
        case LayerKind::Balloons:
            if (layer) popBunchBalloon(*layer, layers);
            break;
        case LayerKind::Sticky:
            PlayClip("stickyObjectDestroy");
            showHit("Goo", b->_Block);
            break;
        case LayerKind::Bubble:
            scoreAt(b, bubbleScore);
            PlayClip("bubbleFishLayerBreak");
            showHit("Bubbles", b->_Block);
            break;
    }
}

void popLayer(BlockManager* cell, CellTransition step) {
    // Runs first, because it reads layerKind, which the last layer resets below.
    sixLayerHitAnim(cell, layersOf(step.from).coverLayers);
    if (step.from == CellCode::Layer1) {
        // The exchange tells what kind the cover was and puts back the default in one go. Balloons
        // count towards their order; sticky and bubble layers bring back the code that was stored
        // in formarBlockType.
        if (std::exchange(cell->layerKind, LayerKind::Balloons) == LayerKind::Balloons) {
            objectives().count(OrderId::LayeredCover);
        } else {
            step.to = uncovered(cell, std::exchange(cell->formarBlockType, CellCode::Plain));
        }
    }
    cell->setCode(step.to);
}

}  // namespace

void wearLayer(BlockManager* cell) {
    const CellTransition step = transitionOf(cell->_BlockType);
    switch (step.wear) {
        // Covers Empty, which turns Plain, and codes without a row, which get their own value back
        // and so do not change.
        case Wear::None: cell->_BlockType = step.to; break;
        case Wear::Stone:
        case Wear::UnscoredStone: wearStone(cell, step); break;
        case Wear::Layer: popLayer(cell, step); break;
        case Wear::Jam: destroySpreadInfection(cell, step); break;
        case Wear::Wire: cutWire(cell, step); break;
        case Wear::Jelly: JellyDestroy(cell, step); break;
        case Wear::Web: tearWeb(cell, step); break;
        case Wear::Cloud: thinCloud(cell, step); break;
    }
}

}  // namespace puffmere
