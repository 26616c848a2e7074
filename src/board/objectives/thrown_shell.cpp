/*
 * Throws a shell in an arc at a piece and puts licorice in that piece's cell when it lands. The
 * steps hang together through callbacks: the scaling begins after the pause, its beginning starts
 * the flight, and the flight's end generates the piece and destroys the shell.
 */
#include "board/objectives/thrown_shell.h"

#include "board/model/grid.h"
#include "board/model/piece_factory.h"
#include "board/objectives/arcs.h"

namespace puffmere {
namespace {

constexpr float pause = 0.5f;
constexpr float startingScale = 0.35f;

void GenerateObjectBreak(const Ref<Piece>& target, bool isSingleLayer) {
    BlockManager* cell = grid().GetBlockFromCandy(target);
    const PieceVariant layers = isSingleLayer ? PieceVariant::None : PieceVariant::TwoLayers;
    // No cell is found when the piece has left the board during the flight, and then nothing is
    // generated.
    if (cell) pieceFactory().Generate(cell, {PieceKind::Licorice, Colour::Any, layers});
}

}  // namespace

void throwShell(Object& shell, Ref<Piece> TragetObject, bool isSingleLayer) {
    const Vec2 goal = TragetObject->object().worldPosition();
    shell.scale = Vec2(startingScale);
    scaleTo(shell, 1.f, arcs::Slerp_Fountain.timeToTravel)
        .delay(pause)
        .ease(Ease::OutSine)
        .onBegin(&shell, [=, &shell] {
            flyInArc(shell, goal, arcs::Slerp_Fountain, [=, &shell] {
                GenerateObjectBreak(TragetObject, isSingleLayer);
                shell.destroy();
            });
        });
}

}  // namespace puffmere
