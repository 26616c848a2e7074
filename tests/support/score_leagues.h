// The shipped cloud's blast and star tournaments as a player of the driver meets them: when they run, how a launch
// reaches them, and what their first rank wins.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "save/tournament_types.h"
#include "support/drive.h"

namespace puffmere {

// Both run for seventy hours from the moment that a player joins them; a launch at their end comes after it.
inline constexpr std::int64_t leaguesJoined = testEpoch, leaguesEnded = leaguesJoined + 255700;

// A launch's way to the map, each popup on the way closed.
inline constexpr std::string_view toTheMap = "tutorials off\nwait 3\nclose\ntap btn-play\nwait 4\nclose\n";

// Each league: its word for the driver, its event, where its slot rows are and the popup that tells its winner.
struct ShippedLeague {
    League league;
    std::string_view word, slotTable, winnerPopup;
    int eventId;
};
inline constexpr ShippedLeague shippedLeagues[] = {
    {League::Blast, "blast", "pf_TournamentSlot", "Tournament_Winner", 101},
    {League::Star, "star", "pf_star_tournamentslot", "StarTournament_Winner", 201}};

// The driver's options for a launch at `now` on the cloud in that folder.
std::string launchedAt(std::int64_t now, const std::filesystem::path& cloud);

// What the first rank of a league wins in powers, by power id.
std::map<std::string, int> prizeOfRankOne(League league);

// By how much each power of a `powers` answer changed from one answer to another, for those that changed.
std::map<std::string, int> gained(const Json& before, const Json& after);

}  // namespace puffmere
