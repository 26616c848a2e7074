// What the cloud asks of the tournaments, which lie above it: they fill it in as the game starts. Until then no
// tournament runs and there is nothing of theirs to look for or to reset.
#pragma once

#include <functional>
#include <string>

namespace puffmere {

struct TournamentSide {
    // Once the level sync has settled the player's progress: each tournament and timed event that the player has
    // reached starts or resumes.
    std::function<void()> checkForTournaments = [] {};
    // The tournament that a purchase happens in, as its records name it ("Level_5", "Level_10_Repeat_2", "Blast",
    // "Star"); empty in none.
    std::function<std::string()> runningName = [] { return std::string(); };
    // Both score leagues start over: the player's rows in them were under another id.
    std::function<void()> resetScoreTournaments = [] {};
};
TournamentSide& tournamentSide();

}  // namespace puffmere
