/*
 * Wears down the glass of the cages and the balloons of the rings when one of their cells is hit.
 * hit finds out which of the two the cell belongs to, and reports whether it was either. Glass is
 * worn cell by cell through the cell's code, while a ring has one health for all its cells, kept
 * in ringHealth_. A ring has the same index there, in the level's list of rings and in
 * ringggBlocksList, so the three must stay in the same order.
 */
#include "board/destruction/cages.h"

#include "board/destruction/hit_show.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/stages.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/setup/cell_fixtures.h"
#include "engine/render/animator.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int glassScore = 750;
constexpr int bombBalloonScore = 500;
constexpr float crackedOpacity = 0.5f;
// A neighbour one unit from a popped balloon is pushed this far, and nearer ones further.
constexpr float popPush = 0.2f;

struct RingKind {
    int score;
    std::string_view sound;
};

// By the ring's number.
constexpr std::array<RingKind, 3> ringKinds{
    {{2500, "bigBombBlastSmall"}, {7500, "bigBombBlastSmall"}, {5000, "bigBombBlastBig"}}};

void hitGlass(BlockManager* cell, CellList& cage) {
    scoreAt(cell, glassScore);
    PlayClip(decorRng().chance(0.5f) ? "glassBreak1" : "glassBreak2");
    showHit("Glass", cell->_Block);

    Object& glass = cell->_Block->child(fixtureNames::glass);
    // Thick glass takes two hits: the first makes it EmptyStone1 and shows the crack, the second
    // takes the path below.
    if (cell->_BlockType == CellCode::EmptyStone2) {
        cell->_BlockType = CellCode::EmptyStone1;
        glass.child("body").opacity = crackedOpacity;
        glass.child("crack").show();
        return;
    }
    glass.hide();
    // Off the cage's list the cell no longer counts as glass, and as a plain cell it can be played
    // on.
    cage.remove(cell);
    cell->setCode(CellCode::Plain);
}

void destroyBombBalloons(Object& objToDisable) {
    // Hiding it first makes the loop skip it; its distance from itself is zero, and the push would
    // divide by that.
    objToDisable.hide();
    for (const Ref<Object>& other : objToDisable.parent()->children()) {
        if (!other->activeSelf() || !other->name.starts_with("pip")) continue;
        const Vec2 away = other->position - objToDisable.position;
        // Dividing by the squared distance leaves a push of 0.2 / distance: 0.2 at one unit, and
        // 0.4 at half a unit.
        punchPosition(other, away * popPush / glm::dot(away, away));
    }
    PlayClip("bigBombBalloonBlast");
}

}  // namespace

void Cages::setUp(const LevelDocument& document) {
    for (const RingSetup& ring : document.cages.rings) ringHealth_.push_back(ring.health);
}

bool Cages::hit(BlockManager* cell) {
    if (!codes::borrowed.contains(cell->_BlockType)) return false;
    CellGroups& groups = cellGroups();
    if (cell->_BlockType == CellCode::EmptyStone1 && groups.isRingggBlock(cell)) {
        for (std::size_t index = 0; index < groups.ringggBlocksList.size(); ++index) {
            if (groups.ringggBlocksList[index].contains(cell)) hitRing(index);
        }
        // The hit counts as taken by the ring even if hitRing ignored it.
        return true;
    }
    for (CellList& cage : groups.princessBlocksList) {
        if (!cage.contains(cell)) continue;
        // hitGlass may take the cell out of this cage's list, so the search ends right after it.
        hitGlass(cell, cage);
        return true;
    }
    return false;
}

void Cages::hitRing(std::size_t index) {
    // A blast can hit several cells of one ring. add is true only for the first of them, so the
    // ring loses one balloon and not one for each cell, as long as doneRingggs keeps its index.
    if (completedRinggg.contains(index) || !doneRingggs.add(index)) return;
    const RingSetup& setup = level().cages.rings.at(index);
    // The ring's object hangs on the first of its cells.
    Object& ring = grid().at(setup.cells.front())->_Block->child(fixtureNames::ring);
    int& health = ringHealth_.at(index);

    // The health before this hit names the balloon: at 3 it is pip3, a pink one since 3 is odd,
    // and 2 are left.
    Object& balloon = ring.child(fmt::format("body/pip{}", health));
    swellAndPop(balloon, health % 2 == 1 ? Colour::Pink : Colour::Blue, [&balloon] { destroyBombBalloons(balloon); });
    score().AddScore(bombBalloonScore, balloon.worldPosition());

    // The ring's last balloon is announced as soon as it is the only one left.
    if (--health == 1) ring.get<Animator>().trigger("zoomBomb");
    if (health > 0) return;
    // The numbers count from 1, so ring number 2 takes the entry at index 1, worth 7500. A number
    // outside 1 to 3 makes at() throw.
    const RingKind& kind = ringKinds.at(static_cast<std::size_t>(setup.number - 1));
    PlayClip(kind.sound);
    score().AddScore(kind.score, ring.worldPosition());
    ring.get<Animator>().trigger("bombShake");
    completedRinggg.add(index);
    objectives().count(OrderId::Ring);
}

}  // namespace puffmere
