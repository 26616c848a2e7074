// How pieces travel to their cells. A new move ends the one that a piece is still making.
#pragma once

#include "board/record.h"

namespace puffmere {

// The time of one fall, however long. The piece arrives a little before it is over.
inline constexpr float BlockMoveTime = 0.5f;
inline constexpr float quickMoveTime = BlockMoveTime / 3;
inline constexpr float arrivalLead = 0.1f;

class Movement : public Record {
public:
    // A fall or slide, with its squash and landing sound. It stops the cell waiting, and leaves its piece to the
    // caller. With `makePower`, a plus cell on the way has its effect.
    void MoveObjectToPosition(Ref<Piece> piece, BlockManager* targetBlock, float moveTime, float Delay = 0,
                              bool makePower = false);
    // A plain straight move, as in a swap. It too only stops the cell waiting.
    void SetObjectInBlock(Ref<Piece> piece, BlockManager* targetBlock, float moveTime, float Delay = 0);
    void MoveObjectToVectorPosition(Ref<Piece> piece, Vec2 targetPos, float moveTime, float Delay = 0);

    // Hands a cell's piece to an empty cell at once, and lets it fall there.
    void MoveCandyToPosition(BlockManager* CurrentBlock, BlockManager* EmptyBlock, float time, bool makePower = true);

    void beforeStep() override { playLandSound = true; }

private:
    void candyLand(float delay);

    bool playLandSound = true;
};

inline Movement& movement() { return record<Movement>(); }

}  // namespace puffmere
