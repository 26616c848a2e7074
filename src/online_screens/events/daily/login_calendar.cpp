/*
 * Turns stored local midnights into a calendar day and leads to the claim popup when a reward is
 * due. Creation and a return from a pause run CheckForCurrentDay(), which counts from the first
 * midnight until a reward day is recorded, and from that recorded day afterwards. Unless the
 * calendar is over, both paths end by defining the day for listeners. CalendarReward reads a day's
 * reward from the XML table, and claiming it writes the same preferences that the next check
 * reads.
 */
#include "online_screens/events/daily/login_calendar.h"

#include "core/lists.h"
#include "core/lives.h"
#include "core/wallet.h"
#include "core/xml_parser.h"
#include "engine/core/arithmetic.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "locale/locale_manager.h"
#include "online_screens/events/daily/calendar_popups.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

const StringPref LaunchDayTimer{"LaunchDayTimer"};
// The midnight at which day 1 begins.
const StringPref FirstDayTimerStart{"FirstDayTimerStart"};
// The last reward day that was recorded, and the start of the local day on which that was.
const IntPref LastRewardShowDay{"LastRewardShowDay"};
const StringPref LastRewardShowDayTime{"LastRewardShowDayTime"};
// That day, ";" and its status.
const StringPref RewardCollectedStatus{"RewardCollectedStatus"};

enum class DayStatus { Reached = 0, Claimed = 2 };

constexpr float checkPause = 0.5f;

UnixTime storedTime(const StringPref& stamp) { return std::max<UnixTime>(0, parseInt64(stamp.get()).value_or(0)); }

// Each day that has begun counts.
int daysSince(UnixTime start) {
    // With day 1's midnight as the start, the launch day gives 0, and 1.2 days past it gives 2.
    // The floor of -1 keeps a start far in the future within an int.
    const double days = std::ceil(static_cast<double>(utcNow() - start) / secondsPerDay);
    return static_cast<int>(std::max(days, -1.0));
}

// 0 when there is none.
int rewardDayBefore(int day) {
    // Strictly earlier, and relies on the list being sorted: 12 gives 10, 11 gives 10, 4 gives 0.
    const auto next = std::ranges::lower_bound(RewardDayList, day);
    return next == RewardDayList.begin() ? 0 : *std::prev(next);
}

void SetCurrentDayPreferences(int day, DayStatus status = DayStatus::Reached) {
    LastRewardShowDay.set(day);
    LastRewardShowDayTime.set(std::to_string(s_DayManager::GetCurrentDayStartTime()));
    RewardCollectedStatus.set(fmt::format("{};{}", day, static_cast<int>(status)));
}

}  // namespace

REGISTER_COMPONENT(s_DayManager);

std::optional<CalendarReward> CalendarReward::of(int day) {
    static const XmlDocument table =
        XMLParser::ParseXML("Xmls/Data_xml/DailyReward", FileLocation::ApplicationResource);
    if (!table) return std::nullopt;
    const pugi::xml_node entry =
        table->document_element().find_child_by_attribute("Day", "id", std::to_string(day).c_str());

    CalendarReward reward{day, {}, entry.attribute("desc").value()};
    // An item needs three pieces, the first its kind and the third its amount; shorter ones are
    // dropped. A day without an entry reads as empty text and so ends with no items.
    for (const std::string& item : split(entry.attribute("reward").value(), ';')) {
        const std::vector<std::string> pieces = split(item, '-');
        if (pieces.size() >= 3) reward.items.push_back({pieces[0], TryParseInt(pieces[2])});
    }
    return reward.items.empty() ? std::nullopt : std::optional(reward);
}

std::string CalendarReward::text() const {
    // The table names the text of each description, which puts the amount in its place in every language.
    const int amount = items.front().amount;
    if (localeManager().hasText(description)) return GetCountedString(description, amount);
    return fmt::format("{} {}", amount, description);
}

std::string_view CalendarReward::sprite() const {
    if (items.front().kind == "life") return "heart";
    return items.front().kind == "coin" ? "coins" : "gift";
}

void CalendarReward::claim() const {
    const FileBatch together;
    // Stamps the day with today's start, so later days count from the day of the claim, even if
    // the offer came before midnight.
    SetCurrentDayPreferences(day, DayStatus::Claimed);
    for (const auto& [kind, amount] : items) {
        if (kind == "coin") wallet().give(amount);
        if (kind == "life") lives().EnergyPlus(amount);
    }
    preferences().save();
}

UnixTime s_DayManager::GetCurrentDayStartTime() {
    const UnixTime now = utcNow();
    return now - toLocal(now) % secondsPerDay;
}

bool s_DayManager::isRecordedDayClaimed() {
    const std::vector<std::string> status = split(RewardCollectedStatus.get(), ';');
    return status.size() > 1 && TryParseInt(status[1]) > static_cast<int>(DayStatus::Reached);
}

void s_DayManager::onCreate() {
    if (!settleIn()) return;
    if (LaunchDayTimer.get().empty()) {
        LaunchDayTimer.set(std::to_string(utcNow()));
        FirstDayTimerStart.set(std::to_string(GetCurrentDayStartTime() + secondsPerDay));
    }
    checkUnlessJustChecked();
    listen(Application::pauseChanged, [this](bool paused) {
        if (!paused) checkUnlessJustChecked();
    });
}

void s_DayManager::checkUnlessJustChecked() {
    // Calls within half a second of a check are dropped, until the timer sets the flag again.
    if (!std::exchange(timer_called, false)) return;
    CheckForCurrentDay();
    after(checkPause, [this] { timer_called = true; });
}

void s_DayManager::CheckForCurrentDay() {
    // Reset first, because a finished calendar returns without defining a day and would otherwise
    // leave the old one here.
    CurrentRunnningDay = 0;
    isRewardDay = false;
    if (LastRewardShowDay.get() == 0)
        checkFirstRewardDay();
    else
        checkSinceRecordedDay();
}

void s_DayManager::checkFirstRewardDay() {
    const int day = std::min(daysSince(storedTime(FirstDayTimerStart)), calendarLength);
    if (day < RewardDayList.front()) return defineDay(day, false);

    // On day 7 this records day 4 without an offer; the next check that day finds it recorded and
    // offers it.
    const bool offersReward = contains(RewardDayList, day);
    const int recorded = offersReward ? day : rewardDayBefore(day);
    SetCurrentDayPreferences(recorded);
    defineDay(recorded, offersReward);
    if (offersReward) offerClaimSoon();
}

void s_DayManager::checkSinceRecordedDay() {
    const int recorded = std::min(LastRewardShowDay.get(), calendarLength);
    // The very second of midnight belongs to the day that it begins, and is no sign of a clock set back.
    const int daysBegun = daysSince(storedTime(LastRewardShowDayTime) - 1);
    // The clock stands before the recorded day's start. Marking that day claimed makes
    // CallRewardPopup() pass it over.
    if (daysBegun < 1) {
        SetCurrentDayPreferences(recorded, DayStatus::Claimed);
        return defineDay(recorded, false);
    }
    if (daysBegun == 1) {
        defineDay(recorded, true);
        return offerClaimSoon();
    }

    // The recorded day itself counts as 1, hence the subtraction: day 4 with 8 days begun makes
    // today 11, whose latest reward day is 10.
    const int today = recorded + daysBegun - 1;
    if (today > calendarLength) return;
    // A reward day that was missed is made up for: today counts as that day, and the next check offers its reward.
    const int latest = rewardDayBefore(today + 1);
    if (latest <= recorded) return defineDay(today, false);
    SetCurrentDayPreferences(latest);
    defineDay(latest, latest == today);
}

void s_DayManager::defineDay(int day, bool offersReward) {
    // Both fields are set before the event, so listeners that read them see the new day.
    CurrentRunnningDay = day;
    isRewardDay = offersReward;
    OnCurrentDayDefined.raise(day, offersReward);
}

void s_DayManager::offerClaimSoon() {
    after(checkPause, [this] { CallRewardPopup(); });
}

void s_DayManager::CallRewardPopup() {
    if (Object::findActive("p_DailyReward") || Object::findActive("p_claimReward")) return;
    if (!contains(RewardDayList, CurrentRunnningDay)) return;
    IsRewardPopUp = 0;
    if (isRecordedDayClaimed()) return;
    if (controller().isGamePlay || !windows().empty())
        IsRewardPopUp = CurrentRunnningDay;
    else if (const auto popup = windows().open<s_ClaimReward>("Prefabs/Popups/p_claimReward"))
        popup->offer(CurrentRunnningDay);
}

}  // namespace puffmere
