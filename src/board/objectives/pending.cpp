// What this folder does not do yet.
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "level/level_document.h"

namespace puffmere {

// PENDING(objectives)
void Objectives::setUp(const LevelDocument& document) { pending = document.goals.objectives; }

// PENDING(objectives)
void Objectives::UpdateCandyCounter(BlockManager*, bool) {}

// PENDING(objectives)
void Score::AddScore(std::int64_t addition) { levelScore += static_cast<int>(addition); }

// PENDING(objectives)
void Score::AddScore(std::int64_t addition, Vec3, Colour) { AddScore(addition); }

// PENDING(objectives)
void Moves::setUp(const LevelDocument& document) {
    if (document.general.mode == LevelMode::Moves) totalMoves = moveCounter = document.general.moves;
}

// PENDING(objectives)
void Moves::updateMovesCountText(bool) {}

// PENDING(objectives)
void Moves::startTimer() {}

// PENDING(objectives)
void Moves::stopTimer() {}

}  // namespace puffmere
