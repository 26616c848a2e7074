// The popup that points out the stars which an old level can still earn for the star tournament.
#pragma once

namespace puffmere {

struct LevelData;

struct StarTournament_Help {
    static void open(const LevelData& thisLevelData);
};

}  // namespace puffmere
