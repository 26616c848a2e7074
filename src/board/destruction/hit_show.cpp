/*
 * Holds the small shows that the hit handlers share: points, effects, copies that leave the board,
 * and shakes of a piece's look. They start tweens and return at once, so a handler can go on to
 * clear the cell while the show runs.
 */
#include "board/destruction/hit_show.h"

#include "board/game_process.h"
#include "board/model/grid.h"
#include "board/objectives/flight.h"
#include "board/objectives/score.h"

namespace puffmere {
namespace {

constexpr float belowTheScreen = -10;
constexpr float knockTime = 0.2f;
constexpr float bounceBackTime = 0.5f;
constexpr Vec2 shakeWidth{0.1f, 0};
constexpr float shakeTime = 0.4f;
constexpr std::array swellings{1.5f, 0.9f, 1.3f};
constexpr float swellTime = 0.125f;
constexpr float smallBurstScale = 0.7f;

}  // namespace

void scoreAt(const BlockManager* cell, int points, Colour colour) {
    score().AddScore(points, cell->worldPosition(), colour);
}

void showHit(std::string_view name, Target at, const TemplateArguments& arguments) {
    spawnEffectAt(fmt::format("Effects/Hits/{}", name), at, arguments);
}

Object& standIn(std::string_view path, const BlockManager* cell, const TemplateArguments& arguments) {
    Object& copy = instantiate(path, gameProcess()._Temp, arguments);
    copy.setWorldPosition(cell->worldPosition());
    return liftToInterface(copy);
}

// The piece is only hidden and still lies in its cell; clearing that is left to the caller.
Object& standIn(Piece& piece) {
    Object& copy = piece.copyLook(gameProcess()._Temp);
    piece.setVisible(false);
    return liftToInterface(copy);
}

void dropOffScreen(Object& copy, float hop, float hopTime, float fallTime) {
    moveYTo(copy, copy.position.y + hop, hopTime).ease(Ease::OutQuad);
    // Waits for the hop to end, so that the two moves do not pull at the same height together. The
    // copy destroys itself after hopTime + fallTime, and nobody else needs to.
    moveYTo(copy, belowTheScreen, fallTime).delay(hopTime).ease(Ease::InCubic).thenDestroy();
}

float towardsMiddle(const BlockManager* cell) {
    const int columns = grid().TotalColumnCount;
    // An odd board has a true middle column, such as 4 of 9, from which neither way is nearer, so
    // chance decides.
    if (columns % 2 == 1 && cell->_ColumnID == columns / 2) return decorRng().chance(0.5f) ? 1 : -1;
    return cell->_ColumnID <= columns / 2 ? 1 : -1;
}

void knockBack(Piece& piece, Vec2 offset) {
    if (offset == Vec2(0)) return;
    // A bug may still be flying to its cell.
    stopTweens(piece.look(), Piece::travel);
    // Offsets are measured from the look's rest at zero, which is why the way back ends there. The
    // whole takes 0.2 + 0.5 seconds.
    moveTo(piece.look(), offset, knockTime).ease(Ease::Linear);
    moveTo(piece.look(), Vec2(0), bounceBackTime).delay(knockTime).ease(Ease::OutBounce);
}

void shakeSideways(Piece& piece) { shakePosition(piece.look(), shakeWidth, shakeTime); }

void swellAndPop(Object& balloon, Colour colour, Callback popped) {
    // Taken before the tweens begin, so that each swelling is a multiple of the resting size and
    // not of the one before.
    const Vec2 rest = balloon.scale;
    float delay = 0;
    for (const float swelling : swellings) {
        scaleTo(balloon, rest * swelling, swellTime).delay(delay).ease(Ease::Linear);
        delay += swellTime;
    }
    // Starts after the three swellings, at 0.375 seconds, and ends at 0.5. Only then come the
    // burst and `popped`, in that order.
    scaleTo(balloon, rest, swellTime).delay(delay).ease(Ease::Linear).then(&balloon, [&balloon, colour, popped] {
        spawnEffectAt("Effects/Burst", balloon, coloured(colour)).scale = Vec2(smallBurstScale);
        popped();
    });
}

}  // namespace puffmere
