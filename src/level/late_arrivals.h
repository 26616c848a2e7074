// Whether a level's schedules leave room for starting it with fewer moves.
#pragma once

namespace puffmere {

struct LevelDocument;

// False when something that the level needs arrives in its last moves, so that it cannot spare any.
bool CheckForMoveReduceConsideration(const LevelDocument& level);

}  // namespace puffmere
