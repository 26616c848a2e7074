/*
 * Starts the tweens that carry pieces, under the shared name `Piece::travel` by which the next
 * move can end them. Moves to a cell also update its code at once, before the piece arrives, but
 * the piece changes hands just in `MoveCandyToPosition`. Landings share one flag, which the first
 * to touch down after a step begins uses up.
 */
#include "board/model/movement.h"

#include "board/creatures/creature_looks.h"
#include "board/matching/specials.h"
#include "board/model/block_manager.h"
#include "board/sounds.h"

namespace puffmere {
namespace {

constexpr Ease easeTypeToUse = Ease::OutBackSoft;
constexpr float straightDropWidth = 0.3f;
constexpr Vec2 squash{0.1f, -0.15f};
// The squash and the sound come this long before the move's time is over.
constexpr float touchDownLead = 0.35f;
constexpr std::string_view slideSquash = "dr_punch";

Ease easeOf(PieceKind kind, bool straightDrop) {
    if (kind == PieceKind::Frog) return Ease::InOutQuart;
    return straightDrop && kind != PieceKind::BalloonEater ? easeTypeToUse : Ease::Linear;
}

void setOut(Piece& piece) {
    piece.stopMoving();
    piece.object().position.z = 0;
}

}  // namespace

void Movement::MoveObjectToPosition(Ref<Piece> piece, BlockManager* targetBlock, float moveTime, float Delay,
                                    bool makePower) {
    if (!piece) return;
    setOut(*piece);
    const float sideways = std::abs(piece->object().position.x - targetBlock->position().x);
    // A slide's squash outlasts the move, and `setOut` leaves it running; while it runs, a
    // following drop is still treated as part of the slide.
    const bool straightDrop = sideways < straightDropWidth && !hasTween(piece, slideSquash);
    const float touchDown = moveTime - touchDownLead;

    moveTo(piece, targetBlock->position(), moveTime - arrivalLead)
        .ease(easeOf(piece->kind, straightDrop))
        .delay(Delay)
        .named(Piece::travel);
    if (piece->kind != PieceKind::BalloonEater) {
        if (piece->kind != PieceKind::Frog) {
            // For a move of 0.5 the squash starts at 0.15; a quick move of about 0.17 gives a
            // negative time, so it starts at once.
            punchScale(piece, squash, 2 * moveTime)
                .delay(std::max(touchDown, 0.f))
                .named(straightDrop ? "" : slideSquash);
        }
        candyLand(touchDown + Delay);
    }
    targetBlock->_BlockType = codeWithPiece(targetBlock->_BlockType);
    // A slide of more than half a cell sideways sets no watch for a plus.
    if (makePower && sideways <= ObjectBaseScale / 2) specials().watchForPlus(piece, targetBlock);
}

void Movement::SetObjectInBlock(Ref<Piece> piece, BlockManager* targetBlock, float moveTime, float Delay) {
    if (!piece) return;
    piece->stopMoving();
    moveTo(piece, targetBlock->_Block->position, moveTime).ease(Ease::Linear).delay(Delay).named(Piece::travel);
    targetBlock->_BlockType = codeWithPiece(targetBlock->_BlockType);
}

void Movement::MoveObjectToVectorPosition(Ref<Piece> piece, Vec2 targetPos, float moveTime, float Delay) {
    if (!piece) return;
    setOut(*piece);
    moveTo(piece, targetPos, moveTime).ease(easeTypeToUse).delay(Delay).named(Piece::travel);
}

void Movement::MoveCandyToPosition(BlockManager* CurrentBlock, BlockManager* EmptyBlock, float time, bool makePower) {
    if (CurrentBlock->holds(PieceKind::Ingredient)) creatureLooks().StartVerticleMoveAnimation(CurrentBlock->_Candy);
    // Started before `release` hands the piece over, since the move reads it from the old cell.
    MoveObjectToPosition(CurrentBlock->_Candy, EmptyBlock, time, 0, makePower);
    EmptyBlock->receive(CurrentBlock->release());
}

void Movement::candyLand(float delay) {
    after(delay, [this] {
        // The flag is tested when the delay ends, not when the move starts, so the earliest
        // landing makes the sound.
        if (std::exchange(playLandSound, false)) PlayClip("LandClip");
    });
}

}  // namespace puffmere
