// The kinds of tournament and timed event.
#pragma once

#include <array>
#include <string_view>

namespace puffmere {

enum class TournamentTypes {
    Level_5 = 1,
    Level_10 = 2,
    BlastTournament = 3,
    LevelGiftTournament = 4,
    None = 5,
    TrophyTournament = 6,
};

// The two tournaments with a leaderboard, in which players are ranked by the points they collect.
enum class League { Blast, Star };
inline constexpr std::array leagues{League::Blast, League::Star};

// Saved records and content names carry these.
constexpr std::string_view tournamentName(TournamentTypes type) {
    constexpr std::array names{"Level_5", "Level_10",        "BlastTournament", "LevelGiftTournament",
                               "None",    "TrophyTournament"};
    return names.at(static_cast<size_t>(type) - 1);
}

}  // namespace puffmere
