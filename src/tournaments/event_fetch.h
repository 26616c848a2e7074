// The level tournament, the trophy tournament and the gift event: each found as the one running row of its cloud
// table, checked against the app's version and the player, and handed to its manager. Each fetch returns at once.
#pragma once

#include <string>
#include <string_view>

#include "backend/records/cloud_road.h"

namespace puffmere {

// One row of "pf_gift_tournament_details", as the fetch reads it.
struct GiftEventRow {
    int Id = 0;
    int TotalUsers = 0;
    int UserLimit = 0;
    std::string StartDate;
    std::string EndDate;
    // One list for each box, ";" between them.
    std::string Rewards;
    // How far ahead of the player each box may lie: "7_10".
    std::string Level_CapLimit_1;
    std::string Level_CapLimit_2;
    std::string Level_CapLimit_3;
    std::string Duration;
    std::string GoogleExcludeVersions;
    std::string IosExcludeVersions;
    std::string AmazonExcludeVersions;
    std::string SamsungExcludeVersions;
};

// Forgets what is left of the last level tournament, unless it is still running, and looks for a new one.
void GetLevelTournamentDetails(CloudRoad road = gameRoad());
void GetTrophyTournamentDetails(CloudRoad road = gameRoad());
// Picks up a gift event that is under way, or looks for a new one once the last one's time is over.
void GetGiftEventRow(CloudRoad road = gameRoad());

// The list names whole version numbers, between any characters other than digits and '.': "1.2.30, 11.2.3" does
// not shut out 1.2.3.
bool isVersionExcluded(std::string_view excludeList, std::string_view version);

// After the level sync, by the player's progress: the gift event above 20 and the level tournament above 30, each
// once its last completion has been counted; and after the score tournaments, the trophy tournament above 30.
void checkForTimedEvents(int lastUnlockedLevel);
void checkForTrophyTournament(int lastUnlockedLevel);

}  // namespace puffmere
