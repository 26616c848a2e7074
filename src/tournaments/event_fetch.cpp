/*
 * Looks up timed events in the cloud and starts the one that fits the player. The two check
 * functions compare the player's level with each event's minimum, and then either report a
 * completion still to be counted or call the matching fetch. A fetch tests the connection and
 * stored state, asks for rows through one of the field tables, and decides about them later in its
 * callback: theOneRow picks the row, its id is stored and the manager takes over. A counted
 * completion comes back through the listener and sets off the next fetch, so counting and fetching
 * take turns.
 */
#include "tournaments/event_fetch.h"

#include "backend/cloud_player.h"
#include "backend/records/record_sources.h"
#include "backend/running_events.h"
#include "backend/tournament_counters.h"
#include "core/constants.h"
#include "core/date_time.h"
#include "core/messages.h"
#include "core/profile.h"
#include "events/gift/gift_event.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "tournaments/level/level_tournament_keys.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

const engine::StringPref TrophyTournamentId{"TrophyTournamentId", "0"};
const engine::StringPref GiftEventLevels{"GiftEventLevels"};
const engine::StringPref GiftEventCompleteTime{"GiftEventCompleteTime"};

// Each entry ties a field's name in the cloud to the member that receives it, so the two must be
// changed together.
constexpr std::array<EventField<LevelTournamentDetails>, 11> levelFields{{
    {"Id", &LevelTournamentDetails::Id, 1},
    {"TotalUsers", &LevelTournamentDetails::TotalUsers, 1},
    {"UserLimit", &LevelTournamentDetails::UserLimit, 1},
    {"EventType", &LevelTournamentDetails::EventType},
    {"StartDate", &LevelTournamentDetails::StartDate},
    {"EndDate", &LevelTournamentDetails::EndDate},
    {"Rewards", &LevelTournamentDetails::Rewards},
    {"GoogleExcludeVersions", &LevelTournamentDetails::GoogleExcludeVersions},
    {"IosExcludeVersions", &LevelTournamentDetails::IosExcludeVersions},
    {"AmazonExcludeVersions", &LevelTournamentDetails::AmazonExcludeVersions},
    {"SamsungExcludeVersions", &LevelTournamentDetails::SamsungExcludeVersions},
}};
constexpr EventTable<LevelTournamentDetails> levelTable{LevelTournamentDetails::table, "Id", levelFields};

constexpr std::array<EventField<TrophyTournamentDetails>, 10> trophyFields{{
    {"Id", &TrophyTournamentDetails::Id, 1},
    {"TotalUsers", &TrophyTournamentDetails::TotalUsers, 1},
    {"StartDate", &TrophyTournamentDetails::StartDate},
    {"EndDate", &TrophyTournamentDetails::EndDate},
    {"Rewards", &TrophyTournamentDetails::Rewards},
    {"UptoLevels", &TrophyTournamentDetails::UptoLevels, 1},
    {"GoogleExcludeVersions", &TrophyTournamentDetails::GoogleExcludeVersions},
    {"IosExcludeVersions", &TrophyTournamentDetails::IosExcludeVersions},
    {"AmazonExcludeVersions", &TrophyTournamentDetails::AmazonExcludeVersions},
    {"SamsungExcludeVersions", &TrophyTournamentDetails::SamsungExcludeVersions},
}};
constexpr EventTable<TrophyTournamentDetails> trophyTable{TrophyTournamentDetails::table, "Id", trophyFields};

constexpr std::array<EventField<GiftEventRow>, 14> giftFields{{
    {"Id", &GiftEventRow::Id, 1},
    {"TotalUsers", &GiftEventRow::TotalUsers, 1},
    {"UserLimit", &GiftEventRow::UserLimit, 1},
    {"StartDate", &GiftEventRow::StartDate},
    {"EndDate", &GiftEventRow::EndDate},
    {"Rewards", &GiftEventRow::Rewards},
    {"Level_CapLimit_1", &GiftEventRow::Level_CapLimit_1},
    {"Level_CapLimit_2", &GiftEventRow::Level_CapLimit_2},
    {"Level_CapLimit_3", &GiftEventRow::Level_CapLimit_3},
    {"Duration", &GiftEventRow::Duration},
    {"GoogleExcludeVersions", &GiftEventRow::GoogleExcludeVersions},
    {"IosExcludeVersions", &GiftEventRow::IosExcludeVersions},
    {"AmazonExcludeVersions", &GiftEventRow::AmazonExcludeVersions},
    {"SamsungExcludeVersions", &GiftEventRow::SamsungExcludeVersions},
}};
constexpr EventTable<GiftEventRow> giftTable{"pf_gift_tournament_details", "Id", giftFields};

bool isTester() { return IpAddressManager::Instance().gameUserType == GameUser::Local; }

// The cast keeps the fraction: an end 5400 seconds away gives 1.5 hours. A date that does not read
// falls back to earliestTime, which puts the end in the past, so the row fails the callers'
// minimum of 0 or 2 hours.
double hoursLeft(std::string_view endDate) {
    const UnixTime end = parseDateTime(endDate).value_or(earliestTime);
    return static_cast<double>(end - IpAddressManager::GetCurrentServerTime()) / secondsPerHour;
}

// Exactly one running row of an event that this version of the app may take part in; two running rows mean none.
template <class Row>
const Row* theOneRow(const std::optional<std::vector<Row>>& rows) {
    // No answer, no rows and several rows all end here, and the callers treat them alike.
    if (!rows || rows->size() != 1) return nullptr;
    // The result points into the caller's rows, so it must not be kept beyond the callback that
    // owns them.
    const Row& row = rows->front();
    return isVersionExcluded(row.GoogleExcludeVersions, deviceFacts().version) ? nullptr : &row;
}

// Text that does not read as a date counts as not ahead, so a key that holds no date does not hold
// up a fetch.
bool isStillAhead(const engine::StringPref& time) {
    const std::optional<UnixTime> when = parseDateTime(time.get());
    return when && *when > IpAddressManager::GetCurrentServerTime();
}

// What is left of the last level tournament.
void forgetLevelTournament() {
    gameData().eventLevels.DeleteAllProgress_Tournament();
    // Emptied before the next call, so EndLevelTournamentEvent already finds a tournament of kind
    // None with 0 levels.
    levelTournament().CurrentTournamentDetails = {};
    levelTournament().EndLevelTournamentEvent();
}

}  // namespace

// Walks the list by skipping separators, then taking the longest run of digits and dots and
// comparing it whole. With "v1.4;1.5" and version 1.5 it skips "v", rejects "1.4", skips ";" and
// matches "1.5". The comparison is of text, so "1.2" and "1.2.0" are different versions.
bool isVersionExcluded(std::string_view excludeList, std::string_view version) {
    // Separators at the end of a list leave an empty last piece, as in "1.4 ", and an empty
    // version would match it.
    if (version.empty()) return false;
    size_t at = 0;
    while (at < excludeList.size()) {
        const auto isVersionCharacter = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
        while (at < excludeList.size() && !isVersionCharacter(excludeList[at])) ++at;
        const size_t start = at;
        while (at < excludeList.size() && isVersionCharacter(excludeList[at])) ++at;
        // At the end of the list `start` may equal its size, which substr allows; it gives an
        // empty piece.
        if (excludeList.substr(start, at - start) == version) return true;
    }
    return false;
}

void GetLevelTournamentDetails(CloudRoad road) {
    // Comes before anything is forgotten, so a player who is offline keeps what is stored.
    if (!cloudSync().AWSSync || !isInternetAvailable()) return;
    // Without this test the next line would wipe the progress of a tournament that is still
    // running.
    if (isStillAhead(prefs::LevelTournamentStatus)) return;
    // Done before the answer arrives: if no row fits, the old tournament is gone and none takes
    // its place.
    forgetLevelTournament();
    fetchRunningEvents<LevelTournamentDetails>(
        levelTable,
        [](std::optional<std::vector<LevelTournamentDetails>> rows) {
            const LevelTournamentDetails* row = theOneRow(rows);
            if (!row) return;
            // checkForTimedEvents reads this id back when it reports the completion, so it must
            // belong to the tournament started here.
            prefs::LevelTournamentId.set(std::to_string(row->Id));
            levelTournament().StartLevelTournament(*row);
        },
        road);
}

void GetTrophyTournamentDetails(CloudRoad road) {
    if (!cloudSync().AWSSync || !isInternetAvailable()) return;
    fetchRunningEvents<TrophyTournamentDetails>(
        trophyTable,
        [](std::optional<std::vector<TrophyTournamentDetails>> rows) {
            const TrophyTournamentDetails* row = theOneRow(rows);
            // UptoLevels is the highest level let in, and 0 means no ceiling: with 50, a player at
            // level 50 may enter and one at 51 may not.
            if (!row || (row->UptoLevels != 0 && profile().LastUnlockedLevel > row->UptoLevels)) return;
            // With 1.5 hours left a Live player is turned away, while any other kind of user still
            // gets in.
            if (hoursLeft(row->EndDate) < (IpAddressManager::Instance().gameUserType == GameUser::Live ? 2 : 0)) return;
            TrophyTournamentId.set(std::to_string(row->Id));
            trophyTournament().StartTropyTournament(*row);
        },
        road);
}

void GetGiftEventRow(CloudRoad road) {
    if (!cloudSync().AWSSync || !isInternetAvailable()) return;
    // Stored levels mean an event is under way, so it is resumed without asking the cloud and
    // without looking at the completion time. The connection test above applies to resuming too.
    if (!GiftEventLevels.get().empty()) return giftEvent().InitLevelGiftEvent();
    if (isStillAhead(GiftEventCompleteTime)) return;
    fetchRunningEvents<GiftEventRow>(
        giftTable,
        [](std::optional<std::vector<GiftEventRow>> rows) {
            const GiftEventRow* row = theOneRow(rows);
            if (!row) return;
            const double hours = hoursLeft(row->EndDate);
            // Only a Local user gets the lower minimum here, whereas the trophy tournament lowers
            // it for everyone who is not Live.
            if (hours < (isTester() ? 0 : 2)) return;
            prefs::GiftEventId.set(std::to_string(row->Id));
            // The hours are those just tested, so the manager gets the same figure that let the
            // row through.
            giftEvent().AssignLevelGiftEvent(
                {.Level_CapLimits = {row->Level_CapLimit_1, row->Level_CapLimit_2, row->Level_CapLimit_3},
                 .Rewards = row->Rewards,
                 .EndDate = row->EndDate,
                 .GiftEventId = row->Id,
                 .hours = hours,
                 .doAllowGift = false});
        },
        road);
}

void checkForTimedEvents(int lastUnlockedLevel) {
    // A counted completion asks for the next event of its kind.
    struct Listener : Tracked {
        bool subscribed = false;
    };
    // Kept for the run, so a new run starts with `subscribed` false and subscribes again.
    static engine::PerRun<Listener> listener;
    // The exchange sets the flag and returns its old value, so repeated checks in one run
    // subscribe once. A second subscription would fetch twice for each counted completion.
    if (!std::exchange(listener->subscribed, true))
        OnCompletionCountedFetchAgain.subscribe(&*listener, [](EventCounter counter) {
            if (counter == EventCounter::LevelTournamentCompleteUser) GetLevelTournamentDetails();
            if (counter == EventCounter::GiftEventCompleteUser) GetGiftEventRow();
        });

    if (lastUnlockedLevel > Constants::GiftTournament_MinLevel) {
        // There is something to count when an event id is stored, at least one gift was completed
        // and no levels remain. While levels remain, the other branch is taken and GetGiftEventRow
        // resumes the event.
        const bool counts = TryParseInt(prefs::GiftEventId.get()) >= 1 && prefs::CompletedGifts.get() >= 1 &&
                            GiftEventLevels.get().empty();
        // Either count or fetch, not both: a fetch could replace GiftEventId before the old
        // event's completion was counted under it. The listener above fetches once the count is
        // through.
        counts ? UpdateGiftEventCompleteUser(prefs::GiftEventId.get(), true) : GetGiftEventRow();
    }
    if (lastUnlockedLevel > Constants::LevelTournament_MinLevel) {
        // The same order as for the gift event, since the fetch may overwrite LevelTournamentId,
        // which the count needs.
        prefs::LevelTournamentCompleted.get() == 1
            ? UpdateLevelTournamentCompleteUser(prefs::LevelTournamentId.get(), true)
            : GetLevelTournamentDetails();
    }
}

void checkForTrophyTournament(int lastUnlockedLevel) {
    // A tournament already marked as started is not looked up again, so its stored id stays.
    if (lastUnlockedLevel > Constants::TrophyTournamentMinlevel && prefs::TrophyTournamentStarted.get() != 1)
        GetTrophyTournamentDetails();
}

}  // namespace puffmere
