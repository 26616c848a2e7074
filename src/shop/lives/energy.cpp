/*
 * Keeps a stored moment, LocalTime, in step with a countdown that shows the rest of the period
 * begun at it. ReadLocalTime() turns the time gone by into lives and sets the countdown again; it
 * runs at the start, on return to the game and when a tick finds the countdown over. Leaving the
 * game schedules reminders, and coming back clears them a moment later. The countdown must exist
 * before ReadLocalTime() is called.
 */
#include "shop/lives/energy.h"

#include "core/lives.h"
#include "engine/scene/application.h"
#include "engine/storage/preferences.h"
#include "events/countdown.h"
#include "locale/locale_manager.h"
#include "prelude/parse.h"
#include "services/notifications.h"
#include "shop/lives/refill.h"
#include "tournaments/countdowns.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

using Seconds = std::chrono::duration<double>;

// The default "0" is read as no moment, so a new player's first period counts from now.
const StringPref LocalTime{"LocalTime", "0"};
const StringPref FirstLaunchTimeStamp{"FirstLaunchTimeStamp"};
const StringPref Day3LaunchTimeStamp{"Day3LaunchTimeStamp"};
const IntPref ClaimedDay3Reward{"ClaimedDay3Reward"};

constexpr double period = Seconds(ENERGY_REFILL_TIMER_MINS).count();
// A round that opens sooner than this is not worth a reminder.
constexpr double soonestRound = 10;
constexpr std::string_view resetCall = "ResetNotification";
constexpr float settlingTime = 1;

Ticks now() { return std::chrono::round<Ticks>(Seconds(Time::wall())); }

bool isFull() { return lives().Energy() >= Lives::Full_Energy; }

void noteFirstLaunch() {
    // Only the first launch is recorded; the other stamp lies 48 hours after it.
    if (!FirstLaunchTimeStamp.get().empty()) return;
    FirstLaunchTimeStamp.set(std::to_string(utcNow()));
    Day3LaunchTimeStamp.set(std::to_string(utcNow() + 2 * secondsPerDay));
}

struct DueReminder {
    double delay;
    Reminder reminder;
};

DueReminder reminderOf(std::string_view textId, double delay, const std::string& tag, std::string reward) {
    return {delay, {.message = GetLocaleString(textId), .tag = tag, .reward = std::move(reward), .rewardType = tag}};
}

std::string_view repeatRoundText() {
    const TournamentManager& tournaments = TournamentManager::Instance();
    if (tournaments.isActive(TournamentTypes::Level_5)) return "txtRepeatNotification1";
    return tournaments.isActive(TournamentTypes::Level_10) ? "txtRepeatNotification2" : "";
}

}  // namespace

void s_Energy::onCreate() {
    if (!settleIn()) return;
    noteFirstLaunch();
    CallTimer = object().add<Countdown>(Countdown::By::DeviceClock);
    listen(CallTimer->ticked, [this](const std::string&) { onTick(); });

    listen(lives().OnRefillDue, [this] { StartTimer(); });
    listen(Application::pauseChanged, [this](bool paused) { CallFromPause(paused); });
    listen(Application::focusChanged, [this](bool focused) { CallFromPause(!focused); });
    listen(Application::quitting, [this] { SetNotification(); });

    ReadLocalTime();
    CheckNotification(0.7f);
    afterReal(settlingTime, [this] { isFunctionCalled = true; });
}

std::string s_Energy::txtDisplayTime() const {
    // Drops the hours: "00:29:59" becomes "29:59".
    constexpr size_t hours = std::string_view("00:").size();
    return CallTimer->running() ? CallTimer->text().substr(hours) : "";
}

void s_Energy::StartTimer() {
    LocalTime.set(stampText(now()));
    CallTimer->StartTimer(period);
}

void s_Energy::StopTimer() { CallTimer->StopTimer(); }

void s_Energy::ReadLocalTime() {
    const Ticks present = now();
    // With 70 minutes since the stored moment and room for more than two lives, two are credited,
    // the moment moves on by 60 minutes and the countdown gets the 20 that are left. An unreadable
    // stamp counts as now and earns nothing.
    const Refill refill = caughtUp({lives().Energy(), parseStamp(LocalTime.get()).value_or(present)}, present);
    // Setting the count saves both.
    LocalTime.set(stampText(refill.since));
    lives().setEnergy(refill.energy);

    if (isFull())
        StopTimer();
    else
        CallTimer->StartTimer(period - Seconds(present - refill.since).count());
    lives().UpdateEnergy();
}

void s_Energy::onTick() {
    // The countdown follows the device clock, so clearly more than a period left means that the
    // clock went back.
    const bool clockWasSetBack = CallTimer->RemainingTime() > period + 1;
    if (!CallTimer->running() || isFull() || clockWasSetBack) ReadLocalTime();
    // Raised last, so that listeners read the count and the time after the catching up.
    ticked.raise();
}

void s_Energy::CallFromPause(bool paused) {
    // The second report of one leaving or return stops here. PauseCalled is updated even while the
    // start settles.
    if (std::exchange(PauseCalled, paused) == paused || !isFunctionCalled) return;
    if (paused) {
        // A clearing still pending would wipe out the reminders set next.
        cancelCalls(resetCall);
        SetNotification();
    } else {
        ReadLocalTime();
        CheckNotification(0.2f);
    }
}

void s_Energy::CheckNotification(float delay) {
    afterReal(delay, [] { notifications().CancelAllNotification(); }, resetCall);
}

void s_Energy::SetNotification() const {
    std::vector<DueReminder> due;
    if (!isFull()) {
        // With three lives missing and 10 minutes to the next: 10 + 30 * 2 = 70 minutes.
        const double untilFull = CallTimer->RemainingTime() + period * (Lives::Full_Energy - lives().Energy() - 1);
        due.push_back(reminderOf("txt_localnotification", untilFull, "ENERGY", "1"));
    }
    if (const double untilRound = levelTournamentTimer_Repeat().RemainingTime_Repeat; untilRound > soonestRound)
        due.push_back(reminderOf(repeatRoundText(), untilRound, "TOURNAMENT", "0"));
    std::ranges::stable_sort(due, {}, &DueReminder::delay);

    const UnixTime day3 = parseInt64(Day3LaunchTimeStamp.get()).value_or(0);
    if (utcNow() < day3 && ClaimedDay3Reward.get() == 0)
        due.push_back(reminderOf("txt_day3Notification", static_cast<double>(day3 - utcNow()), "DAY3", "1"));

    // Pausing and quitting can both come here; clearing first keeps the reminders from piling up.
    notifications().CancelAllNotification();
    for (const auto& [delay, reminder] : due) notifications().setNotification(static_cast<float>(delay), reminder);
}

}  // namespace puffmere
