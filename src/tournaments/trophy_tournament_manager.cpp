/*
 * Runs the trophy tournament from its start or resumption to its end. StartTropyTournament takes a
 * new row and stores it, InitTrophyTournament rebuilds the same state from the preferences, and
 * both hand the seconds left to run. The countdown then feeds the shared trophyTimer, which the
 * streak code and the queries below read, until OnTimerStopped ends the tournament.
 * TrophyStatusCount is the streak as last taken over, and comparing it with the stored streak
 * shows what has changed since.
 */
#include "tournaments/trophy_tournament_manager.h"

#include "backend/tournament_counters.h"
#include "core/constants.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "events/countdown.h"
#include "platform/device.h"
#include "save/event_clock.h"
#include "save/ip_address_manager.h"
#include "tournaments/countdowns.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/tournament_state.h"
#include "tournaments/trophy/trophy_streak.h"

namespace puffmere {
namespace {

bool levelGate() { return profile().LastUnlockedLevel > Constants::TrophyTournamentMinlevel; }

UnixTime trustedNow() { return static_cast<UnixTime>(device().trustedTime()); }

Streak storedStreak() { return readStreak(prefs::TrophyStatus.get()).value_or(Streak{}); }

}  // namespace

// Exactly trophyCount groups are required, none of them empty, because heldTrophyRewards picks a
// group by the trophy's number.
std::optional<std::vector<RewardList>> trophyRewards(std::string_view text) {
    std::optional<std::vector<RewardList>> groups = parseRewardLists(text);
    if (!groups || groups->size() != trophyCount) return std::nullopt;
    for (const RewardList& group : *groups)
        if (group.empty()) return std::nullopt;
    return groups;
}

REGISTER_COMPONENT(TrophyTournamentManager);

void TrophyTournamentManager::onCreate() {
    if (!settleIn()) return;
    timer_ = object().add<Countdown>();
    listen(timer_->ticked, [this](const std::string& text) {
        // Set before the text is raised, so that listeners read the time that belongs to it.
        trophyTimer().TrophyTime = timer_->RemainingTime();
        onTrophyTournamentTimerUpdateText.raise(text);
    });
    listen(timer_->finished, [this] { OnTimerStopped(); });
    // The count must be loaded first: ForgetUnfinishedTrophyLevel may set it to 0, and loading it
    // afterwards would no longer be covered by that reset.
    TrophyStatusCount = GetTrophyStatus();
    ForgetUnfinishedTrophyLevel();
}

void TrophyTournamentManager::StartTropyTournament(const TrophyTournamentDetails& row) {
    if (!levelGate()) return;
    const std::optional<std::vector<RewardList>> rewards = trophyRewards(row.Rewards);
    const std::optional<UnixTime> end = parseDateTime(row.EndDate);
    if (!rewards || !end) {
        engine::logWarning("A trophy tournament row that cannot start: {} \"{}\"", row.Id, row.Rewards);
        return;
    }
    // Comes after the row is checked, so an unreadable row leaves the running tournament alone,
    // and before the new values are stored, since it erases the same keys. A readable row with too
    // little time left still ends the old tournament.
    EndTrophyTournament();

    const auto secondsLeft = static_cast<double>(*end - IpAddressManager::GetCurrentServerTime());
    const bool tester = IpAddressManager::Instance().gameUserType == GameUser::Local;
    if (!hasTimeToJoin(secondsLeft, tester)) return;

    isTrophyRunning = true;
    prefs::TrophyTournamentStarted.set(1);
    prefs::TrophyTournamentStartTime.set(row.StartDate);
    prefs::TrophyTournamentEndTime.set(generalDateTimeText(*end));
    prefs::TrophyTournamentStartReward.set(row.Rewards);
    CurrentTournamentDetails = {row.StartDate, row.EndDate, *rewards};
    run(secondsLeft);
    TournamentManager::Instance().activate(TournamentTypes::TrophyTournament);
    InvokeTrophyTournamentStartEvent();
    UpdateTrophyTournamentUserCount(row.Id);
    // The end is stored a second time, measured on the device's trusted clock: with 600 seconds
    // left and a trusted time of 1000 it is 1600. InitTrophyTournament passes both ends to
    // restoredEnd.
    prefs::TrophyEventCompleteUnbiased.set(generalDateTimeText(trustedNow() + static_cast<UnixTime>(secondsLeft)));
}

void TrophyTournamentManager::InitTrophyTournament() {
    if (!levelGate() || !prefs::TrophyTournamentEndTime.exists()) return;
    const std::string start = prefs::TrophyTournamentStartTime.getOr(isoDateTimeText(utcNow()));
    const auto [end, left] = restoredEnd(prefs::TrophyTournamentEndTime.get(), prefs::TrophyEventCompleteUnbiased);
    const auto secondsLeft = static_cast<double>(left);
    const std::optional<std::vector<RewardList>> rewards = trophyRewards(prefs::TrophyTournamentStartReward.get());
    if (!rewards) engine::logWarning("The stored trophy tournament cannot be read");
    // Stored rewards that cannot be read end the tournament just as a passed end time does.
    if (secondsLeft <= 0 || !rewards) {
        InvokeTrophyTournamentCloseEvent();
        isTrophyRunning = false;
        EndTrophyTournament();
        return;
    }
    CurrentTournamentDetails = {start, generalDateTimeText(end), *rewards};
    isTrophyRunning = true;
    TournamentManager::Instance().activate(TournamentTypes::TrophyTournament);
    run(secondsLeft);
    // Listeners hear of a resumed tournament as of a new one, but the user count is not raised
    // again.
    InvokeTrophyTournamentStartEvent();
}

// Sets the shared time at once, so that checks on TrophyTime hold before the first tick.
void TrophyTournamentManager::run(double seconds) {
    trophyTimer().TrophyTime = seconds;
    timer_->StartTimer(seconds);
}

void TrophyTournamentManager::TrophyProgressRemoveScreen() {
    afterReal(
        0.5f,
        [this] {
            // Both flags are copied before the window closes, so nothing that closing does to them
            // can alter what is raised.
            const bool fromTheMapsPopups = isfromEpisodeScreen, boostScreenFollows = isOpenBoostScreen;
            if (!windows().empty()) windows().close(windows().PeekWindow());
            OnTrophyProgressRemoved.raise(fromTheMapsPopups, boostScreenFollows);
        },
        "OnClose");
}

void TrophyTournamentManager::OnTimerStopped() {
    // Zeroed first, so that listeners to the end already see no time left.
    trophyTimer().TrophyTime = 0;
    EndTrophyTournament();
    InvokeTrophyTournamentCloseEvent();
}

double TrophyTournamentManager::RemainingTime() const { return timer_ ? timer_->RemainingTime() : 0; }

// Refreshes TrophyLastLevel as well, but leaves it to the caller to put the count into
// TrophyStatusCount.
int TrophyTournamentManager::GetTrophyStatus() {
    const Streak streak = storedStreak();
    TrophyLastLevel = streak.last;
    return streak.count;
}

int TrophyTournamentManager::GetLastTrophyLevel() const { return storedStreak().last; }

// True asks for the stored streak, false for the count last taken over. With "3_57" stored and
// TrophyStatusCount at 2, they give 2 and 1, so isTrophyChange holds.
int TrophyTournamentManager::GetCurrentTrophyNO(bool isUpdated) const {
    return trophyOf(isUpdated ? storedStreak().count : TrophyStatusCount);
}

bool TrophyTournamentManager::isTrophyChange() const { return GetCurrentTrophyNO(false) != GetCurrentTrophyNO(true); }

// Compares wins and not trophies: going from 3 to 4 holds here although both are silver. A lost
// streak does not, since its stored count is lower.
bool TrophyTournamentManager::isTrophyStateChanged() const {
    return trophyTimer().TrophyTime > 0 && TournamentManager::Instance().isActive(TournamentTypes::TrophyTournament) &&
           storedStreak().count > TrophyStatusCount;
}

bool TrophyTournamentManager::isTrophyProgressStart() const {
    return isTrophyRunning && levelGate() && trophyTimer().TrophyTime > 0 && TrophyStatusCount > 0 &&
           session().LevelNo == profile().LastUnlockedLevel;
}

// Null when no trophy is held or no rewards are loaded. The pointer leads into
// CurrentTournamentDetails, so do not keep it past the next start or resumption, which replaces
// the rewards.
const RewardList* TrophyTournamentManager::heldTrophyRewards() const {
    const int trophy = GetCurrentTrophyNO(false);
    if (trophy < 1 || static_cast<size_t>(trophy) > CurrentTournamentDetails.reward.size()) return nullptr;
    return &CurrentTournamentDetails.reward[static_cast<size_t>(trophy) - 1];
}

}  // namespace puffmere
