/*
 * Fires the rockets that were hit, one after another. A shot flies off along the rocket's heading
 * while fire walks the same line cell by cell, paints the plain balloons in one random colour and
 * lists their cells for matching. Afterwards the rocket turns and grows back.
 */
#include "board/model/rockets.h"

#include "board/effects.h"
#include "board/model/grid.h"
#include "board/model/piece_pool.h"
#include "board/objectives/score.h"
#include "board/setup/level_colours.h"
#include "board/sounds.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr int shotScore = 1500;
constexpr int paintScore = 100;
constexpr float ignitionTime = 0.1f;
constexpr float timePerCell = 0.15f;
constexpr float flightLength = 20;
constexpr float flightSpeed = 6;
constexpr float regrowDelay = 0.5f;
constexpr float regrowTime = 0.5f;
constexpr Vec2 paintPunch{0.25f};

// Row and column steps, indexed by direction minus 1; rows count downwards, so -1 is up.
constexpr std::array<CellPos, rocketDirections> headings{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

}  // namespace

void aimRocket(Piece& rocket, int direction) {
    rocket.values.direction = direction;
    rocket.part("rocket").rotation = -90.f * static_cast<float>(direction - 1);
}

Routine Rockets::fireAll() {
    // Empties the list before firing, so a rocket hit meanwhile waits for the next call.
    for (BlockManager* cell : std::exchange(objectDList, {})) {
        if (cell->holds(PieceKind::Rocket)) co_await inlined(fire(cell));
    }
}

Routine Rockets::fire(BlockManager* cell) {
    const Ref<Piece> rocket = cell->_Candy;
    const Ref<Object> picture = rocket->part("rocket");
    const CellPos heading = headings.at(static_cast<std::size_t>(rocket->values.direction - 1));
    const Colour colour = levelColours().randomColour();
    score().AddScore(shotScore);

    const Ref<Object> shot = spawnEffectAt("Creatures/FiredRocket", picture, coloured(colour), 0);
    shot->rotation = picture->rotation;
    stopTweens(picture);
    picture->scale = Vec2(0);
    co_await seconds(ignitionTime);

    // Rows grow downwards but y grows upwards, hence the minus: up, {-1, 0}, becomes (0, 20).
    moveBy(shot, Vec2(heading.column, -heading.row) * flightLength)
        .speed(flightSpeed)
        .ease(Ease::Linear)
        .realTime()
        .thenDespawn();
    PlayClip("rocketMovingSound");
    co_await seconds(timePerCell);

    for (CellPos pos = cell->pos() + heading; BlockManager* passed = grid().find(pos); pos = pos + heading) {
        if (!passed->holds(PieceKind::Plain)) continue;
        score().AddScore(paintScore);
        piecePool().changeCandyColor(passed->_Candy, colour);
        punchScale(passed->_Candy, paintPunch, regrowTime);
        co_await seconds(timePerCell);
        work().affectedBlockTemp.add(passed);
    }

    // The picture may have gone during the waits above.
    if (!picture) co_return;
    // Direction 3 becomes 3 % 4 + 1 = 4, and 4 wraps round to 1.
    aimRocket(*rocket, rocket->values.direction % rocketDirections + 1);
    scaleTo(picture, 1.f, regrowTime).delay(regrowDelay).ease(Ease::OutElastic);
    PlayClip("rocketGenerateSound", regrowDelay);
}

}  // namespace puffmere
