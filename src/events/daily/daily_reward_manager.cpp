/*
 * Decides whether the daily reward is due by comparing today's local date with the stored date of
 * the last collection. onCreate checks at the start and again shortly after a return from a pause;
 * DailyRewardCollected closes the day and stores its date.
 */
#include "events/daily/daily_reward_manager.h"

#include "core/constants.h"
#include "engine/storage/preferences.h"
#include "platform/device.h"

namespace puffmere {
namespace {

const IntPref LastDailyRewardCollectedDay{"LastDailyRewardCollectedDay", 1};
const IntPref LastDailyRewardCollectedYear{"LastDailyRewardCollectedYear", 1};
// In ticks of 100 ns since the year 1. Nothing decides by it.
const StringPref NextDailyRewardDate{"NextDailyRewardDate"};

constexpr int64_t ticksPerSecond = 10'000'000;
constexpr float checkDelayAfterPause = 0.2f;

}  // namespace

void DailyRewardManager::onCreate() {
    if (!settleIn()) return;
    CheckForDailyReward();
    // So that a developer can reach tomorrow by setting the clock.
    useUnBiasedTime = !Constants::isDebugBuild;
    NextDailyRewardDate.erase();
    listen(Application::pauseChanged, [this](bool paused) {
        if (!paused) after(checkDelayAfterPause, [this] { CheckForDailyReward(); });
    });
}

CalendarDate DailyRewardManager::GetCurrentDate() const {
    return dateOf(toLocal(useUnBiasedTime ? static_cast<UnixTime>(device().trustedTime()) : utcNow()));
}

// The key's presence counts, not its value, so the default of 1 doesn't pass for a collection.
bool DailyRewardManager::wasEverCollected() { return LastDailyRewardCollectedDay.exists(); }

void DailyRewardManager::CheckForDailyReward() {
    const CalendarDate today = GetCurrentDate();
    // Either comparison is enough: on 1 January day 1 isn't above a stored 365, but the year is
    // greater.
    if (!wasEverCollected() || today.dayOfYear > LastDailyRewardCollectedDay.get() ||
        today.year > LastDailyRewardCollectedYear.get())
        isDailyRewardAvailable = true;
}

void DailyRewardManager::DailyRewardCollected() {
    isDailyRewardAvailable = false;
    const CalendarDate today = GetCurrentDate();
    LastDailyRewardCollectedDay.set(today.dayOfYear);
    LastDailyRewardCollectedYear.set(today.year);

    // The division drops the time of day, so adding one gives the next local midnight: 100.6 days
    // become 101.
    const UnixTime tomorrow = (toLocal(utcNow()) / secondsPerDay + 1) * secondsPerDay;
    NextDailyRewardDate.set(std::to_string((tomorrow - earliestTime) * ticksPerSecond));
}

}  // namespace puffmere
