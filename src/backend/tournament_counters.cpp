/*
 * Sends counter updates to the event tables and to the player's profile row. An event counter is
 * looked up in a fixed table by its enum value, passes the consent and connection checks and the
 * check of its id, and leaves through one common send. Completions add a step on the reply: the
 * stored preference is cleared once the table has taken the count, and a listener may be told to
 * fetch the event again. Retry counts go out twice, as a snapshot that overwrites and as an
 * addition to the totals.
 */
#include "backend/tournament_counters.h"

#include <array>

#include <fmt/format.h>

#include "backend/cloud_player.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "platform/table_store.h"
#include "prelude/parse.h"
#include "save/ip_address_manager.h"

namespace puffmere {
namespace {

using engine::IntPref;

const IntPref LevelTournamentCompleted{"LevelTournamentCompleted"};
const IntPref TrophyTournamentCompleted{"TrophyTournamentCompleted"};
const IntPref CompletedGifts{"CompletedGifts"};
const IntPref TournamentRetries{"TournamentRetries"};

struct EventCounterRow {
    EventCounter counter;
    // The operation's name, which the error hook is told.
    std::string_view operation;
    // These views are kept past the call, so they must point at text that lives as long as the
    // program, as the literals here do.
    std::string_view table;
    // The attribute added to; the repeat and gift completions name theirs when they are sent.
    std::string_view attribute;
};

constexpr std::string_view levelTable = "pf_level_tournament";
constexpr std::string_view trophyTable = "pf_trophy_tournament";
constexpr std::string_view giftTable = "pf_gift_tournament_details";

// The rows stand in the order of EventCounter, because rowOf takes the enum value as the index. A
// new counter needs its row at the same position, or its neighbours would count into the wrong
// attribute.
constexpr std::array<EventCounterRow, 9> eventCounters{{
    {EventCounter::LevelTournamentUserCount, "UpdateLevelTournamentUserCount", levelTable, "TotalUsers"},
    {EventCounter::LevelTournamentCompleteUser, "UpdateLevelTournamentCompleteUser", levelTable, "Total_Completed"},
    {EventCounter::RepeatLevelTournamentCompleteUser, "UpdateRepeatLevelTournamentCompleteUser", levelTable, ""},
    {EventCounter::LevelTournamenrtButtonClick, "UpdateLevelTournamenrtButtonClick", levelTable,
     "TournamentButtonClick"},
    {EventCounter::TrophyTournamentUserCount, "UpdateTrophyTournamentUserCount", trophyTable, "TotalUsers"},
    {EventCounter::TrophyTournamentCompleteUser, "UpdateTrophyTournamentCompleteUser", trophyTable, "Total_Completed"},
    {EventCounter::GiftEventUserCount, "UpdateGiftEventUserCount", giftTable, "TotalUsers"},
    {EventCounter::GiftEventCompleteUser, "UpdateGiftEventCompleteUser", giftTable, ""},
    {EventCounter::GiftButtonClick, "UpdateGiftButtonClick", giftTable, "GiftButtonClick"},
}};

const EventCounterRow& rowOf(EventCounter counter) { return eventCounters.at(static_cast<size_t>(counter)); }

// All three must hold: a connection, the cloud sync switched on, and the stored consent equal to
// 1. Otherwise the update is dropped, not queued.
bool mayCount() { return isInternetAvailable() && cloudSync().AWSSync && prefs::GDPRComply.get() == 1; }

void logFailure(std::string_view operation, const CloudError& error) {
    if (IpAddressManager::Instance().gameUserType != GameUser::Live) DebugLogs(operation, error.message);
}

// The reply may come after the caller has returned, so `operation` must not view a temporary
// string. `counted` may be empty; when given, it hears of failures as well as successes.
void send(const CloudRoad& road, std::string_view operation, UpdateItemRequest request, Reply<bool> counted = {}) {
    road.tables().updateItem(std::move(request), [operation, counted = std::move(counted)](WriteResult result) {
        if (!result.ok()) logFailure(operation, result.error);
        if (counted) counted(result.ok());
    });
}

// One more on the event's row. The id is sent as it came.
void countEvent(const CloudRoad& road, EventCounter counter, std::string_view eventId, std::string_view attribute = {},
                Reply<bool> counted = {}) {
    const EventCounterRow& row = rowOf(counter);
    const std::optional<int> id = parseInt(eventId);
    // A dropped count does not call `counted`, so a completion keeps its preference. "12" passes;
    // "0", "-3" and "abc" stop here.
    if (!mayCount() || !id || *id <= 0) return;
    const std::optional<AttributeValue> key = AttributeValue::number(trim(eventId));
    if (!key) return;
    send(road, row.operation,
         {.table = std::string(row.table),
          .key = {{"Id", *key}},
          .update = "ADD #a :val",
          .names = {{"#a", std::string(attribute.empty() ? row.attribute : attribute)}},
          .values = {{":val", 1}}},
         std::move(counted));
}

// `pending` is captured by reference and used when the reply comes, so it must be one of the
// constants above and not a local.
void countCompletion(const CloudRoad& road, EventCounter counter, std::string_view eventId, std::string_view attribute,
                     const IntPref& pending, bool doCheckForEvent, const std::function<void()>& afterwards = {}) {
    countEvent(road, counter, eventId, attribute, [counter, &pending, doCheckForEvent, afterwards](bool counted) {
        // After a failure the preference stays set, which leaves the completion on record as not
        // yet counted.
        if (!counted) return;
        pending.set(0);
        if (afterwards) afterwards();
        // Raised last, so a listener already finds the preference at 0.
        if (doCheckForEvent) OnCompletionCountedFetchAgain.raise(counter);
    });
}

// The retry counts of the five-level tournament, by the attribute they go to.
struct RetryCount {
    // The attribute and the preference key are separate names, and neither can be built from the
    // other.
    std::string_view attribute;
    std::string_view key;
};
constexpr std::array<RetryCount, 4> retryCounts{{
    {"Level_5_Tournament_Retries", "TournamentRetries"},
    {"Level_5_Reapet_1_Total_Retries", "Level_5_Repeat_1_Retries"},
    {"Level_5_Reapet_2_Total_Retries", "Level_5_Repeat_2_Retries"},
    {"Level_5_Reapet_3_Total_Retries", "Level_5_Repeat_3_Retries"},
}};

// "SET #a = :val, #b = :val1, ..." or "ADD #a :val, #b :val1, ...".
UpdateItemRequest retriesRequest(bool add) {
    // The preferences are read here, as the request is built, so it carries the counts of that
    // moment.
    UpdateItemRequest request{.table = "pf_userprofile", .key = {{"Unique_Id", profile().UniqueId}}};
    constexpr std::array names{"#a", "#b", "#c", "#d"};
    constexpr std::array values{":val", ":val1", ":val2", ":val3"};
    std::string update;
    // The same index picks the placeholder, the value name and the count. A fifth retry count
    // therefore needs a fifth entry in both arrays, or at() throws.
    for (size_t at = 0; at < retryCounts.size(); ++at) {
        update += fmt::format("{}{} {}{}", at == 0 ? "" : ", ", names.at(at), add ? "" : "= ", values.at(at));
        request.names.emplace(names.at(at), retryCounts.at(at).attribute);
        request.values.emplace(values.at(at), IntPref(std::string(retryCounts.at(at).key)).get());
    }
    // SET can be sent twice with the same outcome, while each ADD that is taken raises the totals
    // again.
    request.update = (add ? "ADD " : "SET ") + update;
    return request;
}

// The profile row is keyed by UniqueId, so without one there is no row to write to.
bool mayCountForPlayer() { return mayCount() && !profile().UniqueId.empty(); }

}  // namespace

void UpdateLevelTournamentUserCount(int eventId, CloudRoad road) {
    countEvent(road, EventCounter::LevelTournamentUserCount, std::to_string(eventId));
}

void UpdateLevelTournamentCompleteUser(std::string_view eventId, bool doCheckForEvent, CloudRoad road) {
    // The snapshot first and the totals after its answer, once, so that the stored values do not hang on the order
    // in which the two arrive.
    const auto sendRetries = [road] {
        // Checked again because this runs on the reply to the completion count, when the
        // connection or the settings may have changed.
        if (!mayCountForPlayer()) return;
        send(road, "UpdateUserTournamentRetries", retriesRequest(false), [road](bool taken) {
            if (taken) UpdateUserTournamentTotalRetries(road);
        });
    };
    countCompletion(road, EventCounter::LevelTournamentCompleteUser, eventId, {}, LevelTournamentCompleted,
                    doCheckForEvent, sendRetries);
}

void UpdateRepeatLevelTournamentCompleteUser(std::string_view eventId, int repeatCount, CloudRoad road) {
    // A repeatCount of 2 adds to "Repeat_2_Completed". No preference is cleared here.
    countEvent(road, EventCounter::RepeatLevelTournamentCompleteUser, eventId,
               fmt::format("Repeat_{}_Completed", repeatCount));
}

void UpdateLevelTournamenrtButtonClick(std::string_view eventId, CloudRoad road) {
    countEvent(road, EventCounter::LevelTournamenrtButtonClick, eventId);
}

void UpdateTrophyTournamentUserCount(int eventId, CloudRoad road) {
    countEvent(road, EventCounter::TrophyTournamentUserCount, std::to_string(eventId));
}

void UpdateTrophyTournamentCompleteUser(std::string_view eventId, bool doCheckForEvent, CloudRoad road) {
    countCompletion(road, EventCounter::TrophyTournamentCompleteUser, eventId, {}, TrophyTournamentCompleted,
                    doCheckForEvent);
}

void UpdateGiftEventUserCount(int eventId, CloudRoad road) {
    countEvent(road, EventCounter::GiftEventUserCount, std::to_string(eventId));
}

void UpdateGiftEventCompleteUser(std::string_view eventId, bool doCheckForEvent, CloudRoad road) {
    const int opened = CompletedGifts.get();
    // 3 and 2 stand for themselves and any other value counts as 1: an opened count of 0 or 5 goes
    // to "Gifts_1_Completed".
    const int boxes = opened == 3 || opened == 2 ? opened : 1;
    countCompletion(road, EventCounter::GiftEventCompleteUser, eventId, fmt::format("Gifts_{}_Completed", boxes),
                    CompletedGifts, doCheckForEvent);
}

void UpdateGiftButtonClick(std::string_view eventId, CloudRoad road) {
    countEvent(road, EventCounter::GiftButtonClick, eventId);
}

void UpdateUserTournamentCount(std::string_view tournamentType, CloudRoad road) {
    // The type is itself the attribute's name, so an empty one could not be addressed.
    if (!mayCountForPlayer() || tournamentType.empty()) return;
    send(road, "UpdateUserTournamentCount",
         {.table = "pf_userprofile",
          .key = {{"Unique_Id", profile().UniqueId}},
          .update = "ADD #a :val",
          .names = {{"#a", std::string(tournamentType)}},
          .values = {{":val", 1}}});
}

void UpdateUserTournamentRetries(CloudRoad road) {
    if (mayCountForPlayer()) send(road, "UpdateUserTournamentRetries", retriesRequest(false));
}

void UpdateUserTournamentTotalRetries(CloudRoad road) {
    if (!mayCountForPlayer()) return;
    send(road, "UpdateUserTournamentTotalRetries", retriesRequest(true), [](bool taken) {
        // Cleared on success only, so a failed addition leaves the count for a later one.
        if (taken) TournamentRetries.set(0);
    });
}

}  // namespace puffmere
