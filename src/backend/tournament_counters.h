// The live-operations counters of the tournaments and the gift event: how many players joined an event, completed it
// or pressed its button, on the event's row; and how many tournaments of each kind the player entered and how often
// the level tournament was retried, on the player's profile row. Each is one update, sent and forgotten: the table
// adds, so a missing attribute or row starts from 0. A failure is logged for players who are not Live.
#pragma once

#include <string_view>

#include "backend/records/cloud_road.h"
#include "engine/core/event.h"

namespace puffmere {

// The counters on the event rows, one row of a table each.
enum class EventCounter {
    LevelTournamentUserCount,
    LevelTournamentCompleteUser,
    RepeatLevelTournamentCompleteUser,
    LevelTournamenrtButtonClick,
    TrophyTournamentUserCount,
    TrophyTournamentCompleteUser,
    GiftEventUserCount,
    GiftEventCompleteUser,
    GiftButtonClick,
};

// A completion was counted and the caller asked for the event to be looked for again: the fetch of that kind of event
// listens. With LevelTournamentCompleteUser, TrophyTournamentCompleteUser or GiftEventCompleteUser.
inline engine::Event<EventCounter> OnCompletionCountedFetchAgain;

// An event id that is not a number above 0 sends nothing.
void UpdateLevelTournamentUserCount(int eventId, CloudRoad road = gameRoad());
// Clears "LevelTournamentCompleted" once counted, and sends the retry snapshot and then the totals.
void UpdateLevelTournamentCompleteUser(std::string_view eventId, bool doCheckForEvent, CloudRoad road = gameRoad());
void UpdateRepeatLevelTournamentCompleteUser(std::string_view eventId, int repeatCount, CloudRoad road = gameRoad());
void UpdateLevelTournamenrtButtonClick(std::string_view eventId, CloudRoad road = gameRoad());
void UpdateTrophyTournamentUserCount(int eventId, CloudRoad road = gameRoad());
// Clears "TrophyTournamentCompleted" once counted.
void UpdateTrophyTournamentCompleteUser(std::string_view eventId, bool doCheckForEvent, CloudRoad road = gameRoad());
void UpdateGiftEventUserCount(int eventId, CloudRoad road = gameRoad());
// Counts by the boxes opened ("CompletedGifts"), and clears that once counted.
void UpdateGiftEventCompleteUser(std::string_view eventId, bool doCheckForEvent, CloudRoad road = gameRoad());
void UpdateGiftButtonClick(std::string_view eventId, CloudRoad road = gameRoad());

// On the player's row: one more tournament of the kind ("Blast_Tournament", "Level_5_Repeat_2", ...).
void UpdateUserTournamentCount(std::string_view tournamentType, CloudRoad road = gameRoad());
// The stored retry counts of the five-level tournament, as they stand.
void UpdateUserTournamentRetries(CloudRoad road = gameRoad());
// The same counts added to the totals; clears "TournamentRetries" once taken.
void UpdateUserTournamentTotalRetries(CloudRoad road = gameRoad());

}  // namespace puffmere
