/*
 * Decides by name which preferences are event state, and edits a stored profile when one player
 * gives way to another. A key counts if it is a league name under either prefix, equals a listed
 * name, or begins with a listed beginning. Clearing drops all such keys from the profile; the
 * handover parks the leaving player's league values under keys ending in that player's id, and
 * brings back the arriving player's. Where both work on one profile, clearing has to come first,
 * or it would drop what was just brought back.
 */
#include "backend/event_state.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace puffmere {
namespace {

using namespace std::string_view_literals;

// Both leagues: the blast one without a prefix, the star one with "Star".
constexpr std::array leagueKeys{
    "TournamentId"sv,          "TournamentSlotId"sv,     "TournamentStartTime"sv,   "TournamentRewardClaimStatus"sv,
    "TournamentTotalScore"sv,  "TournamentUserRank"sv,   "TournamentShowRescue"sv,  "TournamentClaimDue"sv,
    "TournamentUnsentScore"sv, "TournamentScoreWrite"sv, "TournamentPrizeToShow"sv, "TournamentRankDue"sv};
// The empty prefix fits every key, so both leagues go through the same loops.
constexpr std::array leaguePrefixes{""sv, "Star"sv};

// Compared whole and by case. StarCompleteCount has to be listed here: without "Star" it is
// CompleteCount, which is no league name.
constexpr std::array keys{
    // The leagues' counts, what the run of five adds to them, and the name that rivals see.
    "Level5EventBlastCount"sv, "Level-5-Event-StarsCnt"sv, "BlastCompleteCount"sv, "StarCompleteCount"sv,
    "GameUserName"sv,
    // The level tournament.
    "LevelTournamentId"sv, "LevelTournamentStatus"sv, "LevelTournamentEndTime"sv, "LevelEventCompleteUnbiased"sv,
    "LevelTournamentDetails"sv, "LevelTournamentRewardsDetails"sv, "levelTournament_randomlevels"sv,
    "LevelTournamentDetails_Repeat"sv, "LevelTournamentRewardsDetails_Repeat"sv,
    "LevelTournament_RepeatModeStartTime"sv, "LevelTournament_RepeatModeStartTime_Unbiased"sv,
    "LevelTournament_RepeatModeStatus"sv, "LevelTournamentPopup"sv, "LevelTournament_repeat_watchVideo"sv,
    "LevelTournamentCompleted"sv, "Tournament_LevelStarted"sv, "Tournament_LevelCompleted"sv, "TournamentRetries"sv,
    // The trophy tournament.
    "TrophyTournamentId"sv, "TrophyTournamentStarted"sv, "TrophyTournamentStartTime"sv, "TrophyTournamentEndTime"sv,
    "TrophyTournamentStartReward"sv, "TrophyEventCompleteUnbiased"sv, "TrophyTournamentPopup"sv, "TrophyStatus"sv,
    "TrophyLevelStatus"sv, "TrophyCompleteCount"sv, "TrophyLoassPopup"sv, "TrophyTournamentCompleted"sv,
    "trophy_userproperty_count"sv,
    // The gift event.
    "GiftEventId"sv, "CompletedGifts"sv, "GiftEventCompleteTime"sv, "GiftEventLevels"sv, "GiftEventRewards"sv,
    "GiftEventCompleteUnbiased"sv, "GiftEventOffline"sv, "gift_Event_completed_count"sv};

// Named after a kind of level tournament: its ends, the repeats' retries and the slots played.
constexpr std::array prefixes{
    "LevelEvent_Endtime_Level_"sv, "Level_5_Repeat_"sv,   "Level_10_Repeat_"sv,    "Slot_Level_"sv,
    "usedSlots_Level_"sv,          "lastplayed_Level_"sv, "firstTimeUser_Level_"sv};

// StarTournamentId is not found whole under the empty prefix, but matches as TournamentId once
// "Star" is cut off.
bool isLeagueKey(std::string_view key) {
    return std::ranges::any_of(leaguePrefixes, [key](std::string_view prefix) {
        return key.starts_with(prefix) && std::ranges::find(leagueKeys, key.substr(prefix.size())) != leagueKeys.end();
    });
}

}  // namespace

bool isEventStateKey(std::string_view key) {
    return isLeagueKey(key) || std::ranges::find(keys, key) != keys.end() ||
           std::ranges::any_of(prefixes, [key](std::string_view prefix) { return key.starts_with(prefix); });
}

// Parked copies such as TournamentIdOf.7 stay, because league names must match to their end.
void forgetEventState(StoredProfile& next) {
    std::erase_if(next.preferences, [](const auto& entry) { return isEventStateKey(entry.first); });
}

void handOverLeagues(StoredProfile& next, std::string_view leaving, std::string_view arriving) {
    if (leaving == arriving) return;
    // The leaving player's values come from the live store, so they are found even if next was
    // cleared before.
    const engine::PreferenceStore& now = engine::preferences();
    for (const std::string_view prefix : leaguePrefixes) {
        for (const std::string_view name : leagueKeys) {
            const std::string key = fmt::format("{}{}", prefix, name);
            const std::string leavingKey = fmt::format("{}Of.{}", key, leaving);
            const std::string arrivingKey = fmt::format("{}Of.{}", key, arriving);
            // A value that is gone now takes its older parked copy with it, or that copy would
            // return with the player.
            if (const engine::PreferenceStore::Value* held = now.find(key))
                next.preferences.insert_or_assign(leavingKey, *held);
            else
                next.preferences.erase(leavingKey);
            // With nothing parked, the plain key in next stays as it is. A parked value is moved,
            // so no second copy can go stale.
            if (const auto kept = next.preferences.find(arrivingKey); kept != next.preferences.end()) {
                next.preferences.insert_or_assign(key, kept->second);
                next.preferences.erase(kept);
            }
        }
    }
}

}  // namespace puffmere
