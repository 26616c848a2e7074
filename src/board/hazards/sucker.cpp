/*
 * Moves the sucker through its stay, one step per call. SuckingObjectProcess lets a sucker that is
 * already there drain other balloons and leave, or puts a new one on a random free balloon when it
 * is due. suckingObject carries its cell from one call to the next and is null while there is
 * none.
 */
#include "board/hazards/sucker.h"

#include "board/destruction/hit_show.h"
#include "board/model/grid.h"
#include "board/model/piece_factory.h"
#include "board/objectives/moves.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr float arrivalTime = 0.45f;
constexpr float drainTime = 0.6f;
constexpr float leavingTime = 0.4f;
constexpr float satedScale = 1.35f;

CellList shuffledBalloons() {
    CellList cells = grid().cellsWhere(std::mem_fn(&BlockManager::holdsFreeBalloon));
    rng().shuffle(cells);
    return cells;
}

// A copy of it swells with what it has taken, and floats off.
void showLeaving(const BlockManager* cell) {
    Object& copy = standIn(lookTemplate(PieceKind::Sucker), cell);
    scaleTo(copy, satedScale, drainTime).ease(Ease::InOutSine);
    // Moving and fading both wait until the swelling is over, at 0.6 seconds, and end together at
    // 1 second, when the fade destroys the copy.
    moveBy(copy, {0, ObjectBaseScale}, leavingTime).delay(drainTime).ease(Ease::InBack);
    fadeTo(copy, 0, leavingTime).delay(drainTime).ease(Ease::InQuad).thenDestroy();
}

}  // namespace

void Sucker::SuckingObjectProcess() {
    const CreatureSettings& settings = level().creatures;
    if (settings.suckingObjectInterval <= 0 || suckingObjectCount <= 0) return;
    if (suckingObject) {
        // Draining comes first because the lives fly to suckingObject. The exchange then clears
        // the pointer, which makes room for the next arrival.
        SuckBalloonLife(settings.suckCount);
        showLeaving(suckingObject);
        destroySuckingObject(std::exchange(suckingObject, nullptr));
    } else if (isDue(settings.suckingObjectInterval, moves().made())) {
        const CellList candidates = shuffledBalloons();
        if (!candidates.empty()) generateSuckingObject(candidates.front());
    }
}

void Sucker::generateSuckingObject(BlockManager* cell) {
    suckingObject = cell;
    pieceFactory().Generate(cell, {PieceKind::Sucker});
    scaleTo(cell->_Candy->look(), 0.f, arrivalTime).reversed().ease(Ease::OutBack);
    spawnEffectAt("Effects/Hazards/Curse", cell->_Block);
    PlayClip("suckerArrive");
}

void Sucker::SuckBalloonLife(int count) {
    const CellList candidates = shuffledBalloons();
    // It is all or nothing: with a count of 3 and two free balloons, none is drained. The check
    // also keeps first() within the list.
    if (count < 1 || std::ssize(candidates) < count) return;
    for (BlockManager* cell : std::span(candidates).first(static_cast<std::size_t>(count))) {
        deadBalloons.push_back(cell);
        Piece& balloon = *cell->_Candy;
        // Only the kind changes; the colour stays, and the effect below takes its tint from it.
        balloon.kind = PieceKind::Sucker;
        balloon.showLook("Pieces/Drained");

        Object& life = spawnEffectAt("Effects/Hazards/Life", balloon, coloured(balloon.colour), drainTime);
        moveTo(life, suckingObject->position(), drainTime).ease(Ease::InQuad);
    }
    PlayClip("suckerDrain");
}

void Sucker::destroySuckingObject(BlockManager* b) {
    // Drained balloons have this kind too, so the call turns them back as well. suckingObject is
    // not cleared here; that is left to the caller.
    if (!b->holds(PieceKind::Sucker)) return;
    b->_Candy->become(PieceKind::Plain);
    // A line may have formed through it while it could not match.
    work().affectedBlockTemp.add(b);
}

}  // namespace puffmere
