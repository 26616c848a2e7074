/*
 * Shows the flights of a butterfly's helpers and fades the board behind them. sendButterflies
 * starts all flyers at once and then waits for a single flight time, even if there was nothing to
 * fly to. A Spotlight fades objects when it is built and shows them again only in end, since it
 * has no destructor that would do it.
 */
#include "board/matching/butterfly_show.h"

#include "board/effects.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/objectives/arcs.h"
#include "board/sounds.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr float flightDepth = -11;
constexpr float slowestBeat = 0.6f;
constexpr float fastestBeat = 1.1f;
constexpr float sparkleDepth = -2;

constexpr float fadeTime = 0.25f;
constexpr std::string_view fading = "spotlight";

void butterEndAnim(const Ref<Object>& flyer, Colour colour) {
    spawnEffect("Effects/ButterColorStars", flyer->worldPosition() + Vec3(0, 0, sparkleDepth), coloured(colour));
    despawn(flyer);
}

void flyTo(Vec2 from, Vec2 to, Colour colour) {
    const Ref<Object> flyer = spawnEffect("Effects/ButterflyFlyer", {from, flightDepth}, coloured(colour), 0);
    // Or they would all beat their wings in step.
    flyer->get<Animator>("Butterfly").speed = decorRng().range(slowestBeat, fastestBeat);
    // The captures are copies, because flyTo returns long before the flyer lands. The landing also
    // despawns the flyer.
    flyInArc(flyer, to, arcs::SlerpTest1, [=] { butterEndAnim(flyer, colour); });
}

// A blast that the butterflies set off takes hidden pieces too.
bool hasLeftTheBoard(Object& object) {
    // Floors and covers are not pieces, so they count as still there and are shown again.
    Piece* piece = object.tryGet<Piece>();
    return piece && !grid().GetBlockFromCandy(piece);
}

}  // namespace

void showButterflyOpening(const BlockManager* butterfly) { spawnEffectAt("Effects/ButterflyBlast", butterfly->_Block); }

Routine sendButterflies(const BlockManager* butterfly, CellList targets, Colour colour) {
    PlayClip("ButterflyAnimClip");
    spawnEffectAt("Effects/RainbowBlast", butterfly->_Block, coloured(colour));
    for (const BlockManager* cell : targets) {
        // Cells of a later wave may have been emptied by an earlier burst, and nothing flies to
        // those.
        if (cell->_Candy && cell != butterfly) flyTo(butterfly->worldPosition(), cell->worldPosition(), colour);
    }
    co_await seconds(arcs::SlerpTest1.timeToTravel);
}

Spotlight::Spotlight(const CellList& litCells, KindSet litKinds) {
    for (BlockManager* cell : grid().cells()) {
        // These cells are skipped whole, with floor, cover and piece.
        if (cellGroups().PlusPowerBlocks.contains(cell)) continue;
        hidden_.emplace_back(cell->_BlockInnerSprite());
        hidden_.emplace_back(cell->_BlockOuterSprite());
        if (const Ref<Object> layer = cell->layerObject()) hidden_.push_back(layer);
        if (cell->_Candy && !litCells.contains(cell) && !cell->holds(litKinds))
            hidden_.emplace_back(cell->_Candy->object());
    }
    // What someone else has hidden is theirs to show again.
    std::erase_if(hidden_, [](const Ref<Object>& object) { return object->opacity < 1; });
    // The name lets end stop these fades without touching other tweens on the same objects.
    for (const Ref<Object>& object : hidden_) fadeTo(object, 0, fadeTime).ease(Ease::OutQuad).named(fading);
}

void Spotlight::end() {
    // Emptying the list first makes a second call do nothing.
    for (const Ref<Object>& object : std::exchange(hidden_, {})) {
        if (!object || hasLeftTheBoard(*object)) continue;
        // A fade still running would pull the opacity down again after it is set. Full opacity is
        // the right value to return to, as objects that were fainter never entered the list.
        stopTweens(object, fading);
        object->opacity = 1;
    }
}

}  // namespace puffmere
